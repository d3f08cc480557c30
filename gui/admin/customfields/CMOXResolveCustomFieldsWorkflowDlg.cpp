/*
 * Shows, on three tabs, the custom fields, states and workflow templates that conflict between a
 * mainline and the server, and lets the user settle each by adding or deleting it. The conflicts
 * come from the constructor's lists or are read through the client document, and each row carries
 * a raw pointer to its record. Settling a row moves its record from the conflict list to the
 * matching resolved list, with the deletion mark telling delete from add, and the display is then
 * rebuilt from what is left. The dialog does not send the resolved records on; they stay in its
 * resolved lists. States and workflows are rebuilt together, because a template's default state
 * depends on what became of that state. Closing counts as accepted only when all three lists are
 * empty.
 */
#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/MOX_Constants.h"

namespace {

// The context is fixed because free functions here need translations too. Without a matching
// translation Qt returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("ResolveCustomFieldsWorkflow", text); }

// Kept untranslated; it goes through Tr where it is shown.
const char kNoState[] = "<No State>";

// T must be the very pointer type that was handed to SetRecord: the pointer travels as void*, so
// the cast back neither checks nor adjusts it. A null row, or one without a record, gives null.
template <class T>
T* RecordOf(const QTreeWidgetItem* row) {
    return row ? static_cast<T*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The row does not own the record. Rows must therefore be cleared before the list that holds their
// records is deleted.
void SetRecord(QTreeWidgetItem* row, void* record) {
    row->setData(0, Qt::UserRole, QVariant::fromValue(record));
}

// Takes the record out of the list without deleting it; false when the list
// does not hold it.
bool Unlink(CItemWithDBRecordIdList& list, const CItemWithDBRecordId* record) {
    // The record lists count from 1, so the last valid position is GetCount() itself.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        // Compared by address, not by id or name: only the very object the row points at matches.
        if (list.GetRecordAt(i) != record) continue;
        list.RemoveItemsAt(1, i);
        // Returning at once matters, as the removal has shifted the positions the loop was
        // counting on.
        return true;
    }
    return false;
}

// The definition's default as the list shows it.
QString DefaultText(const CMOXCustomField& field) {
    // Each cast trusts GetType() to agree with the object's real class.
    switch (field.GetType()) {
        case kMOXCustomFieldTypeText:
            return ToShownQText(static_cast<const CMOXCustomTextField&>(field).m_defaultText, false);
        case kMOXCustomFieldTypeList:
            return ToShownQString(static_cast<const CMOXCustomListField&>(field).m_defaultItem);
        case kMOXCustomFieldTypeMOXUser:
            return ToShownQString(static_cast<const CMOXCustomMOXUserField&>(field).m_defaultUser);
        case kMOXCustomFieldTypeInteger: {
            const auto& integer = static_cast<const CMOXCustomIntField&>(field);
            // An unset default shows as blank, which keeps it apart from a default of 0, shown as
            // "0".
            return integer.IsDefaultValueSet() ? QString::number(integer.m_default) : QString();
        }
        case kMOXCustomFieldTypeFloat: {
            const auto& real = static_cast<const CMOXCustomFloatField&>(field);
            if (!real.IsDefaultValueSet()) return QString();
            // Fifteen significant digits hide binary rounding: 0.1 shows as 0.1, where seventeen
            // digits would give 0.10000000000000001.
            QString text = QString::number(real.m_default, 'g', 15);
            // QString::number always writes a point, so it is swapped for the system's own sign:
            // 2.5 becomes "2,5" where a comma is used.
            return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
        }
        case kMOXCustomFieldTypeDateTime: {
            const auto& date = static_cast<const CMOXCustomDateTimeField&>(field);
            return ToQString(date.m_defaultRule.GenerateValueDisplayString(date.m_includeTime, 0));
        }
        // A check box has no unset default, so this column is never blank for it.
        case kMOXCustomFieldTypeCheckBox:
            return static_cast<const CMOXCustomCheckBoxField&>(field).m_defaultChecked ? Tr("Checked")
                                                                                       : Tr("Unchecked");
        // Any other type gets a blank default instead of a failure.
        default:
            return QString();
    }
}

// A null tree counts as having no selection.
bool AnySelected(const CMOXTreeWidget* tree) { return tree && !tree->selectedItems().isEmpty(); }

}  // namespace

// Takes ownership of the three lists, which the destructor deletes. A null customFields is
// allowed: the first fill then reads the list through the document.
CMOXResolveCustomFieldsWorkflowDlg::CMOXResolveCustomFieldsWorkflowDlg(CMOXClientDoc* doc, QWidget* parent,
                                                                       CZQString mainline, bool queryFlag,
                                                                       CMOXCustomFieldList* customFields,
                                                                       CMOXStateList* states,
                                                                       CMOXWorkflowList* workflows, bool unused)
    : CMOXDialog(doc, kMOXDialogType_ResolveCustomFieldsWorkflowDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(std::move(mainline)),
      m_customFields(customFields),
      m_states(states),
      m_workflows(workflows),
      m_queryFlag(queryFlag),
      m_unused(unused) {
    // The form must come first, since InitializeCtrls fills and connects the widgets made here.
    BuildForm();
    setWindowTitle(Tr("Resolve Custom Fields/Workflow"));
    InitializeCtrls();
}

CMOXResolveCustomFieldsWorkflowDlg::~CMOXResolveCustomFieldsWorkflowDlg() {
    // The rows point at the conflicting records.
    m_treewidgetCustomFields->clear();
    m_treewidgetStates->clear();
    m_treewidgetWorkflows->clear();
    // Only records still in conflict are in these lists. Those already settled were unlinked
    // first, so they are not touched here.
    delete m_customFields;
    delete m_states;
    delete m_workflows;
}

// Creates and lays out the widgets only; columns, connections and contents follow in
// InitializeCtrls.
void CMOXResolveCustomFieldsWorkflowDlg::BuildForm() {
    setObjectName(QStringLiteral("ResolveCustomFieldsWorkflow"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Resolve custom fields and workflow dialog"));
    setAccessibleDescription(Tr("Use this dialog to resolve the custom fields and workflow of a mainline branch"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* mainlineRow = new QHBoxLayout();
    auto* mainlineLabel = new QLabel(Tr("Mainline Branch:"), this);
    m_lineeditMainline = new QLineEdit(this);
    m_lineeditMainline->setObjectName(QStringLiteral("m_lineeditMainline"));
    m_lineeditMainline->setReadOnly(true);
    m_lineeditMainline->setAccessibleName(Tr("Mainline branch"));
    mainlineLabel->setBuddy(m_lineeditMainline);
    mainlineRow->addWidget(mainlineLabel);
    mainlineRow->addWidget(m_lineeditMainline, 1);
    column->addLayout(mainlineRow);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    // One tab: its label, its list and its two buttons below.
    auto makeTab = [this](const QString& title, const QString& text, const char* name, QLabel*& label,
                          CMOXTreeWidget*& tree, QPushButton*& add, QPushButton*& remove) {
        // The label, tree and button parameters are references to the dialog's members, so each
        // call fills in that tab's member pointers.
        auto* page = new QWidget(m_tabWidget);
        auto* grid = new QGridLayout(page);
        grid->setSpacing(6);
        grid->setContentsMargins(11, 11, 11, 11);
        label = new QLabel(text, page);
        grid->addWidget(label, 0, 0, 1, 3);
        tree = new CMOXTreeWidget(page, true);
        tree->setObjectName(QString::fromLatin1(name));
        // Several rows can be selected at once, and one click on a button settles them all.
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setAccessibleName(title);
        grid->addWidget(tree, 1, 0, 1, 3);
        add = new QPushButton(Tr("&Add to Server"), page);
        // Push buttons in a QDialog are auto-default unless told otherwise. Turning it off keeps
        // the Enter key from adding or deleting records by accident.
        add->setAutoDefault(false);
        remove = new QPushButton(Tr("&Delete"), page);
        remove->setAutoDefault(false);
        grid->addWidget(add, 2, 0);
        grid->addWidget(remove, 2, 1);
        // The stretching spacer takes the spare width of the third column, which keeps both
        // buttons at the left.
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
        m_tabWidget->addTab(page, title);
    };
    makeTab(Tr("Custom Fields"), Tr("The following custom fields exist on the mainline but not on the server:"),
            "m_treewidgetCustomFields", m_labelCustomFields, m_treewidgetCustomFields, m_buttonAddCustomField,
            m_buttonDeleteCustomField);
    makeTab(Tr("States"), Tr("The following states exist on the mainline but not on the server:"),
            "m_treewidgetStates", m_labelStates, m_treewidgetStates, m_buttonAddState, m_buttonDeleteState);
    makeTab(Tr("Workflow"), Tr("The following workflow templates exist on the mainline but not on the server:"),
            "m_treewidgetWorkflows", m_labelWorkflows, m_treewidgetWorkflows, m_buttonAddWorkflow,
            m_buttonDeleteWorkflow);
    column->addWidget(m_tabWidget, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(Tr("&Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAccessibleName(Tr("Close push button"));
    buttons->addWidget(m_buttonClose);
    column->addLayout(buttons);
}

// Runs once, from the constructor. Columns and connections are set before the first fill, which
// sizes the columns and sorts by them.
void CMOXResolveCustomFieldsWorkflowDlg::InitializeCtrls() {
    m_lineeditMainline->setText(ToShownQString(m_mainline));
    m_lineeditMainline->setEnabled(false);
    m_treewidgetCustomFields->setColumnCount(5);
    m_treewidgetCustomFields->setHeaderLabels(
        {Tr("Field ID"), Tr("Field Name"), Tr("Field Format"), Tr("Field Code"), Tr("Default Value")});
    m_treewidgetStates->setColumnCount(2);
    m_treewidgetStates->setHeaderLabels({Tr("State"), Tr("Description")});
    m_treewidgetWorkflows->setColumnCount(3);
    m_treewidgetWorkflows->setHeaderLabels({Tr("Workflow Template"), Tr("Description"), Tr("Default State")});
    for (CMOXTreeWidget* tree : {m_treewidgetCustomFields, m_treewidgetStates, m_treewidgetWorkflows}) {
        // Sorted by the dialog alone: header clicks do not sort and the
        // columns stay in place.
        tree->header()->setSectionsMovable(false);
        tree->header()->setSectionsClickable(false);
    }
    // The icon is a global that may be null; the buttons then show their text alone.
    for (QPushButton* remove : {m_buttonDeleteCustomField, m_buttonDeleteState, m_buttonDeleteWorkflow})
        if (g_ppixmapDelete) remove->setIcon(QIcon(*g_ppixmapDelete));
    for (QPushButton* button : {m_buttonAddCustomField, m_buttonDeleteCustomField, m_buttonAddState,
                                m_buttonDeleteState, m_buttonAddWorkflow, m_buttonDeleteWorkflow, m_buttonClose})
        SetQtMacSizeFix(button);

    // Close runs reject, not accept, so that leftover conflicts are noticed and asked about there.
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXResolveCustomFieldsWorkflowDlg::reject);
    connect(m_buttonAddCustomField, &QPushButton::clicked, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotAddCustomField);
    connect(m_buttonDeleteCustomField, &QPushButton::clicked, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotDeleteCustomField);
    connect(m_buttonAddState, &QPushButton::clicked, this, &CMOXResolveCustomFieldsWorkflowDlg::slotAddState);
    connect(m_buttonDeleteState, &QPushButton::clicked, this, &CMOXResolveCustomFieldsWorkflowDlg::slotDeleteState);
    connect(m_buttonAddWorkflow, &QPushButton::clicked, this, &CMOXResolveCustomFieldsWorkflowDlg::slotAddWorkflow);
    connect(m_buttonDeleteWorkflow, &QPushButton::clicked, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotDeleteWorkflow);
    // The Add and Delete buttons of a tab follow its selection. The rebuilds also call these slots
    // directly, so the buttons are right even when a rebuild sends no selection signal.
    connect(m_treewidgetCustomFields, &QTreeWidget::itemSelectionChanged, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesCustomFields);
    connect(m_treewidgetStates, &QTreeWidget::itemSelectionChanged, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesStates);
    connect(m_treewidgetWorkflows, &QTreeWidget::itemSelectionChanged, this,
            &CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesWorkflows);

    // Without refresh, custom fields handed to the constructor are used as they are and read only
    // when there are none.
    BuildCustomFieldsDisplay(false);
    // With refresh, states and workflows are read through the document whenever there is one, in
    // place of the lists given to the constructor.
    BuildStateAndWorkflowDisplays(true);
    m_tabWidget->setCurrentIndex(0);
}

CZQString CMOXResolveCustomFieldsWorkflowDlg::GetF1HelpAlias() { return CZQString("ResolveCustomFieldsWorkflow"); }

void CMOXResolveCustomFieldsWorkflowDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetCustomFields),
             CMOXLayoutPart::Columns(m_treewidgetStates), CMOXLayoutPart::Columns(m_treewidgetWorkflows)};
}

// Rebuilds the tab from m_customFields. The list is read anew when refresh is set or there is no
// list yet; the slots pass false, so what the user has already settled stays out of it.
void CMOXResolveCustomFieldsWorkflowDlg::BuildCustomFieldsDisplay(bool refresh) {
    // The rows go first, because they point into the list that may be deleted just below.
    m_treewidgetCustomFields->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if ((refresh || !m_customFields) && doc) {
        // The pointer is reset after the delete so that a failed read cannot leave it pointing at
        // freed records.
        delete m_customFields;
        m_customFields = nullptr;
        const uint8_t status = doc->GetConflictingCustomFieldsForMainline(m_customFields, m_mainline, m_queryFlag);
        if (status != kCmdStatusOK) {
            // The first fill runs inside the constructor, before this dialog is shown, so the
            // message belongs to the parent widget. Afterwards the fill goes on with whatever list
            // there is, possibly none.
            MOXShowFailure(parentWidget(), CZQString("Error getting custom field information:\n"),
                           (doc->Comms() ? doc->Comms()->ResultOf(status) : CMOXResult::Of(status)));
        }
    }
    if (m_customFields) {
        // A record the server already marked as changed is added without
        // asking and leaves the list; such records keep the list's order.
        for (uint32_t i = 1; i <= m_customFields->GetCount();) {
            // The position moves on only when the record stays. With A, B, C and B modified,
            // removing B at 2 puts C at 2, so the next round must look at 2 again.
            CMOXCustomField* field = m_customFields->FetchCustomFieldAtNonConst(i);
            if (!field || !field->IsModified()) {
                ++i;
                continue;
            }
            // A resolved record without the deletion mark means "add to the server", the same
            // outcome as the Add button.
            field->SetMarkedForDeletion(false);
            // Removed from one list before it joins the other, so that a record is never held by
            // both.
            m_customFields->RemoveItemsAt(1, i);
            m_resolvedCustomFields.AddCustomField(field);
        }
        for (uint32_t i = 1; i <= m_customFields->GetCount(); ++i) {
            CMOXCustomField* field = m_customFields->FetchCustomFieldAtNonConst(i);
            // Empty positions are tolerated and get no row.
            if (!field) continue;
            auto* row = new CMOXTreeWidgetItem(m_treewidgetCustomFields);
            row->setText(0, QString::number(field->GetDBRecordID()), field->GetDBRecordID());
            row->setText(1, ToShownQString(field->GetName()));
            row->setText(2, ToQString(field->GetCustomFieldFormatNameForType()));
            row->setText(3, ToShownQString(field->GetFieldCodeWithPrePostfix()));
            row->setText(4, DefaultText(*field));
            // This link is what MoveSelectedCustomFields later uses to find the record again.
            SetRecord(row, field);
        }
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetCustomFields, -1);
    // Clearing the tree dropped the selection, so both buttons are disabled until the user selects
    // again.
    slotUpdateButtonEnablesCustomFields();
    // Sorted by name, then by format for equal names.
    m_treewidgetCustomFields->Sort(1, Qt::AscendingOrder, 2, Qt::AscendingOrder);
}

// Rebuilds both tabs in one go, since settling a state can change the default state of a template.
// The states are handled first because the workflow part looks them up.
void CMOXResolveCustomFieldsWorkflowDlg::BuildStateAndWorkflowDisplays(bool refresh) {
    m_treewidgetStates->clear();
    m_treewidgetWorkflows->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if (refresh && doc) {
        // Both lists come from a single call, so they are dropped and read as a pair.
        delete m_states;
        delete m_workflows;
        m_states = nullptr;
        m_workflows = nullptr;
        const uint8_t status =
            doc->GetConflictingStatesAndWorkflowsForMainline(m_states, m_workflows, m_mainline, m_queryFlag);
        if (status != kCmdStatusOK) {
            MOXShowFailure(parentWidget(), CZQString("Error getting workflow information:\n"),
                           (doc->Comms() ? doc->Comms()->ResultOf(status) : CMOXResult::Of(status)));
        }
    }
    if (m_states) {
        // As with custom fields, a record marked as changed goes straight to the resolved list,
        // and the position stays put after a removal.
        for (uint32_t i = 1; i <= m_states->GetCount();) {
            CMOXState* state = m_states->FetchStateAt(i);
            if (!state || !state->IsModified()) {
                ++i;
                continue;
            }
            state->SetMarkedForDeletion(false);
            m_states->RemoveItemsAt(1, i);
            m_resolvedStates.AddState(state);
        }
        for (uint32_t i = 1; i <= m_states->GetCount(); ++i) {
            CMOXState* state = m_states->FetchStateAt(i);
            if (!state) continue;
            auto* row = new CMOXTreeWidgetItem(m_treewidgetStates);
            row->setText(0, ToShownQString(state->GetName()));
            row->setText(1, ToShownQText(state->GetDescription(), false));
            SetRecord(row, state);
        }
    }
    if (m_workflows) {
        // Templates marked as changed leave before the default states are checked below, so that
        // check covers only the templates still in conflict.
        for (uint32_t i = 1; i <= m_workflows->GetCount();) {
            CMOXWorkflow* workflow = m_workflows->FetchWorkflowAt(i);
            if (!workflow || !workflow->IsModified()) {
                ++i;
                continue;
            }
            workflow->SetMarkedForDeletion(false);
            m_workflows->RemoveItemsAt(1, i);
            m_resolvedWorkflows.AddWorkflow(workflow);
        }
        // The server's states are read once, and only when a template's
        // default is none of the mainline's.
        std::shared_ptr<CMOXStateList> serverStates;
        // A separate flag, because the cache may hand back no list; testing the pointer alone
        // would ask again for every template.
        bool serverStatesRead = false;
        for (uint32_t i = 1; i <= m_workflows->GetCount(); ++i) {
            CMOXWorkflow* workflow = m_workflows->FetchWorkflowAt(i);
            if (!workflow) continue;
            const uint32_t stateId = workflow->GetDefaultStateID();
            // The default state is looked for among the states still in conflict, then the settled
            // ones, then the server's. The first match wins.
            const CMOXState* state = m_states ? m_states->FindStateWithStateID(stateId) : nullptr;
            // A state the user has settled is no longer in m_states. If state 7 was added a moment
            // ago, a template with default 7 finds its name here.
            if (!state) state = m_resolvedStates.FindStateWithStateID(stateId);
            if (!state && doc && doc->ClientCache()) {
                if (!serverStatesRead) {
                    serverStates = doc->ClientCache()->GetStateList(this);
                    serverStatesRead = true;
                }
                if (serverStates) state = serverStates->FindStateWithStateID(stateId);
            }
            QString defaultName;
            if (state) {
                defaultName = ToShownQString(state->GetName());
                // The template cannot keep a default that is to be deleted.
                if (state->IsMarkedForDeletion()) workflow->SetDefaultStateID(0xFFFFFFFFu);
            } else {
                defaultName = Tr(kNoState);
                // Written to the record itself and not just shown, so the template carries "no
                // default state" with it when it is settled later.
                workflow->SetDefaultStateID(0xFFFFFFFFu);
            }
            auto* row = new CMOXTreeWidgetItem(m_treewidgetWorkflows);
            row->setText(0, ToShownQString(workflow->GetName()));
            row->setText(1, ToShownQText(workflow->GetDescription(), false));
            row->setText(2, defaultName);
            SetRecord(row, workflow);
        }
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetStates, -1);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetWorkflows, -1);
    m_treewidgetStates->Sort(0, Qt::AscendingOrder, 1, Qt::AscendingOrder);
    m_treewidgetWorkflows->Sort(0, Qt::AscendingOrder, 1, Qt::AscendingOrder);
    // The rebuild cleared both selections, so the buttons of both tabs are brought up to date.
    slotUpdateButtonEnablesStates();
    slotUpdateButtonEnablesWorkflows();
}

void CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnables() {
    slotUpdateButtonEnablesCustomFields();
    slotUpdateButtonEnablesStates();
    slotUpdateButtonEnablesWorkflows();
}

void CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesCustomFields() {
    const bool any = AnySelected(m_treewidgetCustomFields);
    m_buttonAddCustomField->setEnabled(any);
    m_buttonDeleteCustomField->setEnabled(any);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesStates() {
    const bool any = AnySelected(m_treewidgetStates);
    m_buttonAddState->setEnabled(any);
    m_buttonDeleteState->setEnabled(any);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotUpdateButtonEnablesWorkflows() {
    const bool any = AnySelected(m_treewidgetWorkflows);
    m_buttonAddWorkflow->setEnabled(any);
    m_buttonDeleteWorkflow->setEnabled(any);
}

// Moves the selected records to the resolved list, marked for deletion or not. The rows stay
// behind and still point at the moved records, so the caller must rebuild the display afterwards.
void CMOXResolveCustomFieldsWorkflowDlg::MoveSelectedCustomFields(bool deleted) {
    if (!m_customFields) return;
    for (QTreeWidgetItem* row : m_treewidgetCustomFields->selectedItems()) {
        CMOXCustomField* field = RecordOf<CMOXCustomField>(row);
        // A record the list no longer holds is skipped, so it cannot enter the resolved list
        // twice.
        if (!field || !Unlink(*m_customFields, field)) continue;
        field->SetMarkedForDeletion(deleted);
        m_resolvedCustomFields.AddCustomField(field);
    }
}

// Works like MoveSelectedCustomFields. The rebuild that follows must cover the workflows as well,
// as their default may be one of these states.
void CMOXResolveCustomFieldsWorkflowDlg::MoveSelectedStates(bool deleted) {
    if (!m_states) return;
    for (QTreeWidgetItem* row : m_treewidgetStates->selectedItems()) {
        CMOXState* state = RecordOf<CMOXState>(row);
        if (!state || !Unlink(*m_states, state)) continue;
        state->SetMarkedForDeletion(deleted);
        m_resolvedStates.AddState(state);
    }
}

// Works like the other two moves; the template keeps the default state that the last rebuild left
// in it.
void CMOXResolveCustomFieldsWorkflowDlg::MoveSelectedWorkflows(bool deleted) {
    if (!m_workflows) return;
    for (QTreeWidgetItem* row : m_treewidgetWorkflows->selectedItems()) {
        CMOXWorkflow* workflow = RecordOf<CMOXWorkflow>(row);
        if (!workflow || !Unlink(*m_workflows, workflow)) continue;
        workflow->SetMarkedForDeletion(deleted);
        m_resolvedWorkflows.AddWorkflow(workflow);
    }
}

namespace {

// A question with the application's window icon, "&No" the default; true
// only for "&Yes".
bool AskYes(QWidget* parent, const char* question) {
    CVRMessageBox box(CZQString(question), parent, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes);
    return box.exec() == CVRMessageBox::MBYes;
}

}  // namespace

// Asked once for the whole selection, however many rows it has.
bool CMOXResolveCustomFieldsWorkflowDlg::ConfirmDelete() {
    return AskYes(this, "Are you sure you want to delete the selected conflicts?\nThere is no undo available.");
}

// Adding asks no question. With nothing selected no record moves, and the list is merely rebuilt.
void CMOXResolveCustomFieldsWorkflowDlg::slotAddCustomField() {
    CVRChangeCursor wait(Qt::WaitCursor);
    MoveSelectedCustomFields(false);
    BuildCustomFieldsDisplay(false);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotDeleteCustomField() {
    CVRChangeCursor wait(Qt::WaitCursor);
    if (AnySelected(m_treewidgetCustomFields)) {
        // The wait cursor is taken off while the user has to answer and put back for the move.
        wait.UnsetOverrideCursor();
        // A "No" returns before anything moves or is rebuilt, so the user's selection is kept.
        if (!ConfirmDelete()) return;
        wait.SetOverrideCursor(Qt::WaitCursor);
        MoveSelectedCustomFields(true);
    }
    BuildCustomFieldsDisplay(false);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotAddState() {
    CVRChangeCursor wait(Qt::WaitCursor);
    MoveSelectedStates(false);
    // False keeps the lists in memory. A fresh read would replace them, although the settled
    // records have not been sent from here.
    BuildStateAndWorkflowDisplays(false);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotDeleteState() {
    CVRChangeCursor wait(Qt::WaitCursor);
    if (AnySelected(m_treewidgetStates)) {
        wait.UnsetOverrideCursor();
        if (!ConfirmDelete()) return;
        wait.SetOverrideCursor(Qt::WaitCursor);
        // This can change templates too. If state 7 is deleted, it sits in the resolved list with
        // its mark; the rebuild below finds it there for a listed template with default 7 and
        // resets that default to 0xFFFFFFFF.
        MoveSelectedStates(true);
    }
    BuildStateAndWorkflowDisplays(false);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotAddWorkflow() {
    CVRChangeCursor wait(Qt::WaitCursor);
    MoveSelectedWorkflows(false);
    // The states are rebuilt along with the workflows, so a selection on the States tab is lost as
    // well.
    BuildStateAndWorkflowDisplays(false);
}

void CMOXResolveCustomFieldsWorkflowDlg::slotDeleteWorkflow() {
    CVRChangeCursor wait(Qt::WaitCursor);
    if (AnySelected(m_treewidgetWorkflows)) {
        wait.UnsetOverrideCursor();
        if (!ConfirmDelete()) return;
        wait.SetOverrideCursor(Qt::WaitCursor);
        // Only the templates are marked; the states they refer to stay as they are.
        MoveSelectedWorkflows(true);
    }
    BuildStateAndWorkflowDisplays(false);
}

// Decides how the dialog ends. With no rows left it turns into accept, so the caller can tell a
// finished job from an abandoned one by the dialog's result.
void CMOXResolveCustomFieldsWorkflowDlg::reject() {
    if (m_treewidgetCustomFields->topLevelItemCount() == 0 && m_treewidgetStates->topLevelItemCount() == 0 &&
        m_treewidgetWorkflows->topLevelItemCount() == 0) {
        accept();
        return;
    }
    // Any answer but "Yes" leaves the dialog open with its lists unchanged.
    if (AskYes(this, "The mainline branch still has unresolved conflicts and will not be available until all conflicts "
                     "are resolved.\n\nDo you want to close the dialog box without resolving the conflicts?"))
        CMOXDialog::reject();
}

// Sends the Delete key to the list that has the focus, as if its button had been clicked,
// confirmation included. The button's state is checked because it is enabled only while rows are
// selected.
bool CMOXResolveCustomFieldsWorkflowDlg::HandleDeleteKeyPressed() {
    if (m_treewidgetCustomFields->hasFocus() && m_buttonDeleteCustomField->isEnabled()) {
        slotDeleteCustomField();
        // True means the key was taken, even if the user then answered "No".
        return true;
    }
    if (m_treewidgetStates->hasFocus() && m_buttonDeleteState->isEnabled()) {
        slotDeleteState();
        return true;
    }
    if (m_treewidgetWorkflows->hasFocus() && m_buttonDeleteWorkflow->isEnabled()) {
        slotDeleteWorkflow();
        return true;
    }
    // No list has both the focus and a selection, so the key was not used here.
    return false;
}
