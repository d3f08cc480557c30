/*
 * Shows a trigger, or a user's own email notification, for editing and hands it back on OK. The
 * constructor builds one form for both uses, clones the caller's trigger into m_trigger, trims the
 * form to the use and connects the signals, then fills the widgets from the copy. Slots write to
 * that working copy at once and redraw what depends on it, so Cancel needs no undo. Rows of the
 * action list mirror the trigger's actions in order, with row r showing action r + 1, and the edit
 * and move slots rely on this. accept() runs its checks first, and only then changes the copy and
 * points m_result at it.
 */
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CEmailTemplate.h"
#include "gui/admin/triggers/CMOXAddEditTriggerActionDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXUserDetail.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TriggerEdit", text); }

// Longest name that can be typed, counted in characters of the edit box, not in stored bytes.
constexpr int kNameLength = 128;

// Kept as the source text; Tr looks up the translation each time the warning is shown.
const char* const kDeletedFieldsWarning =
    "This trigger contains references to deleted custom fields that may affect the trigger's behavior. Deleted "
    "custom fields can be removed from the trigger but cannot be edited unless the custom field is restored.";

// Gives the part before the first inner slash: "/main/src" is trimmed to "main/src", the cut is at
// 4, and "main" is returned. A path with one part comes back whole, and one of slashes alone comes
// back empty.
CZQString FirstComponent(const CZQString& path) {
    QString text = ToQString(path);
    while (text.startsWith('/') || text.startsWith('\\')) text.remove(0, 1);
    while (text.endsWith('/') || text.endsWith('\\')) text.chop(1);
    const int cut = text.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    return CZQStringFromQString(cut < 0 ? text : text.left(cut));
}

}  // namespace

CMOXTriggerEditDlg::CMOXTriggerEditDlg(CMOXClientDoc* doc, bool personal, CMOXTrigger*& trigger, QWidget* parent,
                                       bool readOnly)
    : CMOXDialog(doc, kMOXDialogType_TriggerEditDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_personal(personal), m_readOnly(readOnly), m_result(trigger) {
    // The order matters: the widgets must exist before InitializeCtrls adjusts them, and the
    // working copy it makes must exist before GetTriggerToDlg reads it. The button states come
    // last because they depend on the rows of the action list.
    setModal(true);
    BuildForm();
    InitializeCtrls();
    GetTriggerToDlg();
    slotUpdateButtonEnables();
}

CMOXTriggerEditDlg::~CMOXTriggerEditDlg() {
    // The radio editors go before the list that holds them.
    if (m_listTriggerWhen) m_listTriggerWhen->clear();
}

// ------------------------------------------------------------------- form

void CMOXTriggerEditDlg::BuildForm() {
    // Makes the widgets for both uses without looking at the trigger; InitializeCtrls afterwards
    // hides or renames what the use at hand doesn't need.
    setObjectName(QStringLiteral("TriggerEdit"));
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Edit Trigger"));
    auto* top = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout();
    m_labelDescription = new QLabel(Tr("Trigger Name:"), this);
    m_editDescription = new QLineEdit(this);
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    m_editDescription->setMaxLength(kNameLength);
    m_editDescription->setAccessibleName(Tr("trigger name editable text"));
    m_labelDescription->setBuddy(m_editDescription);
    nameRow->addWidget(m_labelDescription);
    nameRow->addWidget(m_editDescription);
    top->addLayout(nameRow);

    m_tabwidgetTriggers = new QTabWidget(this);
    m_tabwidgetTriggers->setObjectName(QStringLiteral("m_tabwidgetTriggers"));
    // Made without a parent, as addTab gives each page to the tab widget.
    m_tabTriggerWhen = new QWidget();
    m_tabTriggerWhen->setObjectName(QStringLiteral("m_tabTriggerWhen"));
    auto* whenLayout = new QVBoxLayout(m_tabTriggerWhen);
    m_radioPreTrigger = new QRadioButton(Tr("Perform trigger before event occurs"), m_tabTriggerWhen);
    m_radioPreTrigger->setObjectName(QStringLiteral("m_radioPreTrigger"));
    m_radioPostTrigger = new QRadioButton(Tr("Perform trigger after event occurs"), m_tabTriggerWhen);
    m_radioPostTrigger->setObjectName(QStringLiteral("m_radioPostTrigger"));
    m_listTriggerWhen = new QListWidget(m_tabTriggerWhen);
    m_listTriggerWhen->setObjectName(QStringLiteral("m_listTriggerWhen"));
    m_listTriggerWhen->setAccessibleName(Tr("trigger when list"));
    whenLayout->addWidget(m_radioPreTrigger);
    whenLayout->addWidget(m_radioPostTrigger);
    whenLayout->addWidget(m_listTriggerWhen);
    m_tabwidgetTriggers->addTab(m_tabTriggerWhen, Tr("Trigger When"));

    m_tabPreConditions = new QWidget();
    m_tabPreConditions->setObjectName(QStringLiteral("m_tabPreConditions"));
    auto* preLayout = new QVBoxLayout(m_tabPreConditions);
    m_listPreConditions = new CMOXRuleListWidget(m_tabPreConditions);
    m_listPreConditions->setObjectName(QStringLiteral("m_listPreConditions"));
    m_listPreConditions->setAccessibleName(Tr("preconditions list"));
    preLayout->addWidget(m_listPreConditions);
    m_tabwidgetTriggers->addTab(m_tabPreConditions, Tr("Preconditions"));

    m_tabActions = new QWidget();
    m_tabActions->setObjectName(QStringLiteral("m_tabActions"));
    auto* actionsLayout = new QGridLayout(m_tabActions);
    m_listActions = new QListWidget(m_tabActions);
    m_listActions->setObjectName(QStringLiteral("m_listActions"));
    // Several actions can be selected for deletion, while the edit and move buttons work on
    // exactly one; slotUpdateButtonEnables keeps to that.
    m_listActions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listActions->setWordWrap(true);
    m_listActions->setAccessibleName(Tr("actions list"));
    auto* moveColumn = new QVBoxLayout();
    m_buttonTop = new QPushButton(Tr("&Top"), m_tabActions);
    m_buttonMoveUp = new QPushButton(Tr("Move &Up"), m_tabActions);
    m_buttonMoveDown = new QPushButton(Tr("&Move Down"), m_tabActions);
    m_buttonBottom = new QPushButton(Tr("&Bottom"), m_tabActions);
    for (QPushButton* button : {m_buttonTop, m_buttonMoveUp, m_buttonMoveDown, m_buttonBottom})
        moveColumn->addWidget(button);
    moveColumn->addStretch();
    auto* editRow = new QHBoxLayout();
    m_buttonAdd = new QPushButton(Tr("&Add..."), m_tabActions);
    m_buttonEdit = new QPushButton(Tr("&Edit..."), m_tabActions);
    m_buttonDelete = new QPushButton(Tr("&Delete"), m_tabActions);
    editRow->addWidget(m_buttonAdd);
    editRow->addWidget(m_buttonEdit);
    editRow->addWidget(m_buttonDelete);
    editRow->addStretch();
    actionsLayout->addWidget(m_listActions, 0, 0);
    actionsLayout->addLayout(moveColumn, 0, 1);
    // Spans both columns, so the row of edit buttons also runs under the move buttons.
    actionsLayout->addLayout(editRow, 1, 0, 1, 2);
    m_tabwidgetTriggers->addTab(m_tabActions, Tr("Actions"));
    m_tabwidgetTriggers->setCurrentIndex(0);
    // The stretch gives spare height to the tabs; the summary below has a fixed maximum.
    top->addWidget(m_tabwidgetTriggers, 1);

    m_labelErrorMessage = new QLabel(this);
    m_labelErrorMessage->setObjectName(QStringLiteral("m_labelErrorMessage"));
    m_labelErrorMessage->setWordWrap(true);
    top->addWidget(m_labelErrorMessage);
    m_labelSummary = new QLabel(Tr("Summary:"), this);
    m_editSummary = new QTextEdit(this);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    // Tab moves on to the next widget instead of being taken as text.
    m_editSummary->setTabChangesFocus(true);
    m_editSummary->setAccessibleName(Tr("trigger summary text"));
    m_editSummary->setWhatsThis(Tr("Summary text"));
    m_editSummary->setMaximumHeight(110);
    m_labelSummary->setBuddy(m_editSummary);
    top->addWidget(m_labelSummary);
    top->addWidget(m_editSummary);
    m_checkEnabled = new QCheckBox(Tr("Enabled"), this);
    m_checkDisableAfterRun = new QCheckBox(Tr("Disable trigger after it runs once"), this);
    m_checkConsolidateEmailNotif = new QCheckBox(Tr("&Consolidate multiple file events into one email"), this);
    top->addWidget(m_checkEnabled);
    top->addWidget(m_checkDisableAfterRun);
    top->addWidget(m_checkConsolidateEmailNotif);
    m_buttonEditEmailTemplate = MOXRowButton(this, Tr("&Edit Email Template..."));
    m_buttonOk = MOXRowButton(this, Tr("OK"));
    // Enter in the name box therefore presses OK and runs the checks in accept().
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"));
    top->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_buttonEditEmailTemplate}));
    // Names for the widgets that were not named where they were made. A new widget needs an entry
    // here or a setObjectName of its own.
    const std::pair<QObject*, const char*> named[] = {
        {m_labelDescription, "m_labelDescription"},
        {m_buttonTop, "m_buttonTop"},
        {m_buttonMoveUp, "m_buttonMoveUp"},
        {m_buttonMoveDown, "m_buttonMoveDown"},
        {m_buttonBottom, "m_buttonBottom"},
        {m_buttonAdd, "m_buttonAdd"},
        {m_buttonEdit, "m_buttonEdit"},
        {m_buttonDelete, "m_buttonDelete"},
        {m_labelSummary, "m_labelSummary"},
        {m_checkEnabled, "m_checkEnabled"},
        {m_checkDisableAfterRun, "m_checkDisableAfterRun"},
        {m_checkConsolidateEmailNotif, "m_checkConsolidateEmailNotif"},
        {m_buttonEditEmailTemplate, "m_buttonEditEmailTemplate"},
        {m_buttonOk, "m_buttonOk"},
        {m_buttonCancel, "m_buttonCancel"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
}

void CMOXTriggerEditDlg::InitializeCtrls() {
    // The steps are ordered: the first decides m_newTrigger, which the titles and the default
    // recipient read, and the copy must exist before any slot that writes to it is connected.
    CMOXClientDoc* doc = GetClientDoc();
    // 1. The working copy.
    if (m_result) {
        // Edits go to the clone, so the caller's trigger is unchanged whether the dialog is
        // cancelled or accepted.
        m_trigger.reset(m_result->Clone());
        m_newTrigger = false;
    }
    if (!m_trigger) {
        // Starting values when no trigger was passed in: all branches, after the event, event 1,
        // enabled and not limited to one run.
        m_trigger = std::make_unique<CMOXTrigger>();
        m_trigger->m_branchID = CMOXTrigger::kAllBranches;
        m_trigger->m_afterEvent = 1;
        m_trigger->m_eventID = 1;
        m_trigger->m_enabled = 1;
        m_trigger->m_runOnce = 0;
        m_newTrigger = true;
    }
    // 2. A new notification starts addressed to the logged-in user.
    if (m_personal && m_newTrigger && doc && doc->ClientCache() && doc->Comms()) {
        // The login name is matched without regard to case, so "Ann" finds the user record "ann".
        // The recipient is then written with the record's spelling, not the login's.
        const QString me = ToQString(doc->Comms()->GetUserName());
        std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
            doc->ClientCache()->GetUserSummaryList(this, false);
        // Without a user list the loop runs over an empty row. If no user matches, the
        // notification starts with no action, and accept() will refuse it for that reason.
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
            if (!user || ToQString(user->m_userName).compare(me, Qt::CaseInsensitive) != 0) continue;
            // Emails count from 1. A user with no address gives null here, and the recipient gets
            // type 1 instead of the type of the first address.
            const CEmail* first = user->m_emails.FetchEmailAt(1);
            auto* action = new CMOXTriggerEmailAction();
            action->AddEmailRecipient(new CMOXMailRecipient(user->m_userName, CZQString(), 0, 0, false,
                                                            first ? static_cast<short>(first->m_type) : 1, 1, 0));
            m_trigger->AddAction(action);
            // Stops at the first match, so at most one action is added.
            break;
        }
    }
    if (m_personal) {
        // 3.
        setWindowTitle(m_readOnly ? Tr("View My Email Notifications")
                                  : m_newTrigger ? Tr("Add My Email Notification") : Tr("Edit My Email Notifications"));
        if (g_ppixmapEmailNotifications) setWindowIcon(QIcon(*g_ppixmapEmailNotifications));
        m_labelDescription->setText(Tr("Notification Name:"));
        // removeTab takes the page out but doesn't delete it, hence the hide. The action list on
        // it stays in use: it is still filled, and accept() counts its rows.
        m_tabwidgetTriggers->removeTab(m_tabwidgetTriggers->indexOf(m_tabActions));
        m_tabActions->hide();
        m_radioPreTrigger->hide();
        m_radioPostTrigger->hide();
        m_checkDisableAfterRun->setText(Tr("Disable email notification after it runs once"));
    } else {
        // 4.
        m_checkConsolidateEmailNotif->hide();
        m_buttonEditEmailTemplate->hide();
        setWindowTitle(m_newTrigger ? Tr("Add Trigger") : Tr("Edit Trigger"));
        if (g_ppixmapTriggers) setWindowIcon(QIcon(*g_ppixmapTriggers));
        // Made only for triggers; a notification hides both radio buttons and is saved as running
        // after the event.
        m_timingGroup = new QButtonGroup(this);
        m_timingGroup->setExclusive(true);
        m_timingGroup->addButton(m_radioPreTrigger);
        m_timingGroup->addButton(m_radioPostTrigger);
    }
    // 5.
    m_labelErrorMessage->hide();
    QPalette palette = m_labelErrorMessage->palette();
    // Set for all three groups so that the text stays red when the window is inactive or the label
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::red);
    m_labelErrorMessage->setPalette(palette);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    if (g_ppixmapAdd) m_buttonAdd->setIcon(QIcon(*g_ppixmapAdd));
    if (g_ppixmapEdit) m_buttonEdit->setIcon(QIcon(*g_ppixmapEdit));
    if (g_ppixmapDelete) m_buttonDelete->setIcon(QIcon(*g_ppixmapDelete));
    for (QPushButton* button : {m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonTop, m_buttonMoveUp,
                                m_buttonMoveDown, m_buttonBottom, m_buttonEditEmailTemplate, m_buttonOk,
                                m_buttonCancel})
        SetQtMacSizeFix(button);
    // The summary is generated text, so it is read-only in every mode, not just when the dialog is
    // opened for viewing.
    SetQtWidgetReadOnly(m_editSummary, palette.color(QPalette::Disabled, QPalette::Window), false);
    // The template dialog is not in every build of the client.
    if (!EmailTemplateDialogAvailable()) m_buttonEditEmailTemplate->setEnabled(false);
    // 6.
    if (m_readOnly) SetDlgReadOnly();
    // 7.
    m_radioDelegate = new CVRRadioListDelegate(m_listTriggerWhen);
    // The view doesn't take ownership of a delegate; having the list as parent is what frees this
    // one.
    m_listTriggerWhen->setItemDelegate(m_radioDelegate);
    // Connected before the form is filled, so setting the check boxes in GetTriggerToDlg already
    // fires their slots. These write back the value just read, which changes nothing.
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXTriggerEditDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A changed tick, a double click and an activation all lead to one slot, so each way of
    // opening a condition behaves alike.
    connect(m_listPreConditions, &QListWidget::itemChanged, this, &CMOXTriggerEditDlg::slotPreConditionChanged);
    connect(m_listPreConditions, &QListWidget::itemDoubleClicked, this,
            &CMOXTriggerEditDlg::slotPreConditionChanged);
    connect(m_listPreConditions, &CMOXRuleListWidget::signalRuleItemActivated, this,
            &CMOXTriggerEditDlg::slotPreConditionChanged);
    connect(m_listTriggerWhen, &QListWidget::itemChanged, this, &CMOXTriggerEditDlg::slotTriggerWhenChanged);
    connect(m_listTriggerWhen, &QListWidget::itemDoubleClicked, this, &CMOXTriggerEditDlg::slotTriggerWhenChanged);
    connect(m_radioDelegate, &CVRRadioListDelegate::signalMouseButtonDblClick, this,
            &CMOXTriggerEditDlg::slotMouseButtonDblClickOnListTriggerWhen);
    connect(m_listActions, &QListWidget::itemSelectionChanged, this, &CMOXTriggerEditDlg::slotUpdateButtonEnables);
    // A double click reaches the edit slot whatever the state of the Edit button, which is why
    // that slot repeats the button's conditions.
    connect(m_listActions, &QListWidget::itemDoubleClicked, this, &CMOXTriggerEditDlg::slotEditTriggerAction);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotAddTriggerAction);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotEditTriggerAction);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotDeleteTriggerAction);
    connect(m_buttonTop, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotMoveTriggerActionTop);
    connect(m_buttonMoveUp, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotMoveTriggerActionUp);
    connect(m_buttonMoveDown, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotMoveTriggerActionDown);
    connect(m_buttonBottom, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotMoveTriggerActionBottom);
    connect(m_checkEnabled, &QCheckBox::toggled, this, &CMOXTriggerEditDlg::slotEnableTriggerToggled);
    connect(m_checkDisableAfterRun, &QCheckBox::toggled, this, &CMOXTriggerEditDlg::slotDisableAfterRunOnceToggled);
    // Only the post button is connected: the two exclude each other, so its toggle reports a
    // change in either direction.
    connect(m_radioPostTrigger, &QRadioButton::toggled, this, &CMOXTriggerEditDlg::slotPostTriggerRadioToggled);
    connect(m_buttonEditEmailTemplate, &QPushButton::clicked, this, &CMOXTriggerEditDlg::slotEditEmailTemplate);
    connect(m_checkConsolidateEmailNotif, &QCheckBox::toggled, this, &CMOXTriggerEditDlg::slotConsolidateToggled);
    // 8.
    if (QLayout* layout = VRQtFindLayoutForWidget(m_editDescription))
        if (layout != this->layout()) layout->setContentsMargins(0, 0, 0, 6);
    // 9.
    m_verticalResizeMode = kResizeSizeHint;
}

// Copies the working copy into the widgets and rebuilds the lists from it.
void CMOXTriggerEditDlg::GetTriggerToDlg() {
    // The rebuild below replaces the rows, so the current row is noted first and set again at the
    // end. Without focus it is -1 and nothing is restored.
    const int current = m_listPreConditions->hasFocus() ? m_listPreConditions->currentRow() : -1;
    SetShownField(m_editDescription, m_trigger->m_name);
    if (m_personal) {
        // The check box stands for a flag on the first action, provided that is an email action;
        // slotConsolidateToggled writes to the same place.
        if (const auto* email = dynamic_cast<const CMOXTriggerEmailAction*>(
                m_trigger->GetActions().FetchTriggerActionAt(1)))
            m_checkConsolidateEmailNotif->setChecked(email->m_consolidate != 0);
    } else if (m_trigger->m_afterEvent) {
        m_radioPostTrigger->setChecked(true);
    } else {
        m_radioPreTrigger->setChecked(true);
    }
    m_checkEnabled->setChecked(m_trigger->m_enabled != 0);
    m_checkDisableAfterRun->setChecked(m_trigger->m_runOnce != 0);
    // The lists are rebuilt after the check boxes and radio buttons have been set, so they are
    // drawn for the final state of the copy.
    RebuildPreConditions();
    RebuildTriggerWhen();
    RedrawTriggerActions();
    RefreshSummary();
    if (current >= 0) m_listPreConditions->setCurrentRow(current);
}

// Builds the text anew from the working copy, so a slot that changes the trigger must call this,
// directly or through RedrawTriggerActions, for the summary to follow.
void CMOXTriggerEditDlg::RefreshSummary() {
    if (!m_editSummary || !m_trigger) return;
    m_editSummary->clear();
    m_editSummary->setPlainText(GetSummaryTextForTrigger(GetClientDoc(), m_trigger.get(), m_personal));
}

void CMOXTriggerEditDlg::ShowDeletedFieldsWarning() {
    // isHidden() reports the label's own hide() and show(), and so works before the dialog is on
    // screen, where isVisible() would still be false. While the warning is showing, further calls
    // do nothing.
    if (!m_labelErrorMessage->isHidden()) return;
    m_labelErrorMessage->setText(Tr(kDeletedFieldsWarning));
    m_labelErrorMessage->show();
}

// Runs before the form is filled; disabled widgets still accept values set from code, so the
// trigger is shown as usual.
void CMOXTriggerEditDlg::SetDlgReadOnly() {
    m_listPreConditions->setEnabled(false);
    m_listTriggerWhen->setEnabled(false);
    m_checkEnabled->setEnabled(false);
    m_checkDisableAfterRun->setEnabled(false);
    m_checkConsolidateEmailNotif->setEnabled(false);
    m_buttonEditEmailTemplate->setEnabled(false);
    SetQtWidgetReadOnly(m_editDescription, palette().color(QPalette::Disabled, QPalette::Window), false);
}

// ---------------------------------------------------------------- actions

bool CMOXTriggerEditDlg::IsDeletedCustomFieldAction(const CMOXTriggerAction* action) const {
    // Null for any other kind of action, which then counts as not deleted.
    const auto* field = dynamic_cast<const CMOXTriggerCustomFieldAction*>(action);
    CMOXClientDoc* doc = GetClientDoc();
    if (!field || !field->PeekCustomFieldValue() || !doc || !doc->ClientCache()) return false;
    // The shared pointer keeps the definitions alive until the last line has read the one found.
    const std::shared_ptr<CMOXCustomFieldList> fields = doc->ClientCache()->GetCustomFieldDefinitions(nullptr);
    const CMOXCustomField* definition =
        fields ? fields->FindCustomFieldWithFieldID(field->PeekCustomFieldValue()->GetFieldID()) : nullptr;
    // A field without a definition gives false: only one that is present and marked deleted
    // counts.
    return definition && definition->IsMarkedForDeletion();
}

// Rebuilds the rows from the trigger in its own order. This drops the selection, so callers that
// need one set it again and then call slotUpdateButtonEnables.
void CMOXTriggerEditDlg::RedrawTriggerActions() {
    m_listActions->clear();
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        CMOXTriggerAction* action = actions.FetchTriggerActionAtNonConst(i);
        auto* item = new QListWidgetItem(
            GetSummaryTextForAction(GetClientDoc(), action, m_trigger->m_eventID == 25), m_listActions);
        // The row carries a plain pointer to an action that the trigger owns. It is good only
        // until that action is deleted or replaced, so the list must be redrawn after such a
        // change.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        // An action that doesn't fit the trigger stays listed in gray; accept() asks before it is
        // dropped.
        if (!m_personal && !action->IsActionValidForTrigger(m_trigger.get())) item->setForeground(Qt::gray);
        // Tested after the gray case, so an action that is both invalid and tied to a deleted
        // field ends up red.
        if (IsDeletedCustomFieldAction(action)) {
            item->setForeground(Qt::red);
            ShowDeletedFieldsWarning();
        }
    }
    RefreshSummary();
}

// Works the buttons out from the selection alone, so it can be called after any change. With no
// selection only Add stays enabled; with several, Delete joins it.
void CMOXTriggerEditDlg::slotUpdateButtonEnables() {
    const QList<QListWidgetItem*> selected = m_listActions->selectedItems();
    m_buttonAdd->setEnabled(true);
    bool edit = false, remove = false, up = false, down = false;
    if (selected.size() == 1) {
        const int row = m_listActions->row(selected.first());
        const auto* action = m_trigger->GetActions().FetchTriggerActionAt(static_cast<uint32_t>(row + 1));
        // An invalid action, or one for a deleted field, can't be edited but can still be deleted
        // and moved.
        edit = action && action->IsActionValidForTrigger(m_trigger.get()) && !IsDeletedCustomFieldAction(action);
        remove = true;
        // With three rows, row 0 can only go down, row 2 only up and row 1 both ways; a single row
        // can't move at all.
        up = row > 0;
        down = row < m_listActions->count() - 1;
    } else if (selected.size() > 1) {
        remove = true;
    }
    m_buttonEdit->setEnabled(edit);
    m_buttonDelete->setEnabled(remove);
    m_buttonTop->setEnabled(up);
    m_buttonMoveUp->setEnabled(up);
    m_buttonMoveDown->setEnabled(down);
    m_buttonBottom->setEnabled(down);
}

// The pointer works both ways: null on entry means a new action, and after the run the caller
// finds the outcome in it.
void CMOXTriggerEditDlg::OpenActionDialog(CMOXTriggerAction** action) {
    // Timing is read from the radio button, and the event from the working copy.
    const bool before = m_radioPreTrigger->isChecked();
    const int16_t event = m_trigger->m_eventID;
    // Events 15 and 25 set their flags whatever the timing, while 8, 7, 29 and 28 do so only
    // before the event. Event 7 with the post button chosen therefore passes false.
    CMOXAddEditTriggerActionDlg dialog(GetClientDoc(), this, before && !m_personal, m_personal, action, event == 15,
                                       event == 25, event == 8 && before, event == 7 && before, event == 29 && before,
                                       event == 28 && before, m_trigger->GetIsCodeReviewTrigger(),
                                       m_trigger->GetIsCodeReviewFileTrigger());
    // The dialog's result code is not used; callers go by the pointer.
    dialog.exec();
}

void CMOXTriggerEditDlg::slotAddTriggerAction() {
    if (!m_trigger) return;
    CMOXTriggerAction* action = nullptr;
    OpenActionDialog(&action);
    // Still null when the dialog made no action; otherwise the trigger takes it over.
    if (action) m_trigger->AddAction(action);
    RedrawTriggerActions();
    slotUpdateButtonEnables();
}

void CMOXTriggerEditDlg::slotEditTriggerAction() {
    const QList<QListWidgetItem*> selected = m_listActions->selectedItems();
    if (selected.isEmpty()) return;
    // Rows count from 0 and actions from 1, so row 2 is position 3.
    const uint32_t position = static_cast<uint32_t>(m_listActions->row(selected.first()) + 1);
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    const CMOXTriggerAction* shown = actions.FetchTriggerActionAt(position);
    // Tested here as well as for the button, since a double click doesn't pass through the button.
    // When it fails, no dialog opens and the list is only redrawn.
    if (shown && shown->IsActionValidForTrigger(m_trigger.get()) && !IsDeletedCustomFieldAction(shown)) {
        // The dialog deletes the action it replaces: it leaves the list while
        // the dialog runs, and whatever the dialog leaves goes back in its
        // place.
        CMOXTriggerAction* action = actions.TakeTriggerActionAt(position);
        OpenActionDialog(&action);
        // With a null pointer nothing goes back, and the list is one action shorter.
        if (action) actions.InsertTriggerActionAt(position, action);
    }
    RedrawTriggerActions();
    // The row is selected again because the redraw cleared it. If the last action is gone, item()
    // returns null and nothing is selected.
    if (QListWidgetItem* item = m_listActions->item(static_cast<int>(position) - 1)) item->setSelected(true);
    slotUpdateButtonEnables();
}

void CMOXTriggerEditDlg::slotDeleteTriggerAction() {
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    // The pointers are gathered before the first deletion and used in place of positions, which
    // would shift as actions go. The redraw then discards the rows that still hold them.
    std::vector<CMOXTriggerAction*> doomed;
    for (QListWidgetItem* item : m_listActions->selectedItems())
        doomed.push_back(static_cast<CMOXTriggerAction*>(item->data(Qt::UserRole).value<void*>()));
    for (CMOXTriggerAction* action : doomed) actions.RemoveAndDeleteAction(action);
    RedrawTriggerActions();
    slotUpdateButtonEnables();
}

// Moves the one selected action: 0 to the top, 1 up, 2 down, any other value to the bottom.
void CMOXTriggerEditDlg::MoveSelectedAction(int where) {
    const QList<QListWidgetItem*> selected = m_listActions->selectedItems();
    if (selected.size() != 1) return;
    const int row = m_listActions->row(selected.first());
    const int last = m_listActions->count() - 1;
    int target = row;
    switch (where) {
        case 0: target = 0; break;
        case 1: target = row - 1; break;
        case 2: target = row + 1; break;
        default: target = last; break;
    }
    // Moves beyond either end, or to the same place, stop before the list is touched.
    if (target < 0 || target > last || target == row) return;
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    // Target is the final row, so no correction for the gap is needed. With four actions, sending
    // row 1 to the bottom takes position 2, leaves three, and inserts at position 4, the new end.
    CMOXTriggerAction* action = actions.TakeTriggerActionAt(static_cast<uint32_t>(row + 1));
    actions.InsertTriggerActionAt(static_cast<uint32_t>(target + 1), action);
    RedrawTriggerActions();
    m_listActions->item(target)->setSelected(true);
    m_listActions->setCurrentRow(target);
    // Must come before the focus is chosen, as the choice below depends on which buttons are
    // enabled after the move.
    slotUpdateButtonEnables();
    QPushButton* focus = nullptr;
    // Focus goes to a button that can still be used: at the top only the downward ones are
    // enabled, and at the bottom only the upward ones. After a single step it stays on the same
    // button until the end is reached, so the key can be pressed repeatedly.
    switch (where) {
        case 0: focus = m_buttonMoveDown; break;
        case 1: focus = m_buttonMoveUp->isEnabled() ? m_buttonMoveUp : m_buttonMoveDown; break;
        case 2: focus = m_buttonMoveDown->isEnabled() ? m_buttonMoveDown : m_buttonMoveUp; break;
        default: focus = m_buttonMoveUp; break;
    }
    focus->setFocus();
}

void CMOXTriggerEditDlg::slotMoveTriggerActionTop() { MoveSelectedAction(0); }
void CMOXTriggerEditDlg::slotMoveTriggerActionUp() { MoveSelectedAction(1); }
void CMOXTriggerEditDlg::slotMoveTriggerActionDown() { MoveSelectedAction(2); }
void CMOXTriggerEditDlg::slotMoveTriggerActionBottom() { MoveSelectedAction(3); }

// ------------------------------------------------------------ check boxes

void CMOXTriggerEditDlg::slotEnableTriggerToggled(bool on) { m_trigger->m_enabled = on ? 1 : 0; }

// The rows are drawn again because each action is judged against the trigger as it now stands; the
// redraw also refreshes the summary.
void CMOXTriggerEditDlg::slotDisableAfterRunOnceToggled(bool on) {
    m_trigger->m_runOnce = on ? 1 : 0;
    RedrawTriggerActions();
}

// Changes the first action only, and only if it is an email action, matching what GetTriggerToDlg
// reads.
void CMOXTriggerEditDlg::slotConsolidateToggled(bool on) {
    if (auto* email = dynamic_cast<CMOXTriggerEmailAction*>(m_trigger->GetActions().FetchTriggerActionAtNonConst(1)))
        email->m_consolidate = on ? 1 : 0;
}

void CMOXTriggerEditDlg::slotEditEmailTemplate() {
    CMOXClientDoc* doc = GetClientDoc();
    // With no actions there is no template to edit, and the button does nothing.
    if (!m_trigger || !doc || m_trigger->GetActions().GetCount() == 0) return;
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    // The template of the first email action is edited, wherever it stands in the list; any later
    // ones are left alone.
    for (uint32_t i = 1; i <= actions.GetCount(); ++i)
        if (auto* email = dynamic_cast<CMOXTriggerEmailAction*>(actions.FetchTriggerActionAtNonConst(i))) {
            RunEmailTemplateDialog(doc, this, email, m_personal,
                                   m_trigger->GetIsCodeReviewTrigger() || m_trigger->GetIsCodeReviewFileTrigger());
            return;
        }
}

// ------------------------------------------------------------------ saving

bool CMOXTriggerEditDlg::AskYesNo(const char* text, bool onlyNoStops) {
    CVRMessageBox box(CZQString(text), this, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, 2, CZQString("Trigger"));
    const int answer = box.exec();
    // The two modes differ for an answer that is neither Yes nor No: with onlyNoStops it lets the
    // save go on, without it the save stops.
    return onlyNoStops ? answer != CVRMessageBox::MBNo : answer == CVRMessageBox::MBYes;
}

// Every check runs before anything changes: a Yes to an early question and a
// later refusal leave the working copy as it was, actions and enabled flag
// included. Only once all checks passed are the answers carried out.
void CMOXTriggerEditDlg::accept() {
    // Left as it showed, the name is the trigger's own bytes (a name of
    // blanks is none).
    CZQString name = ShownFieldValue(m_editDescription, true);
    name.StripWhiteSpace();
    // Refused with a message and the focus on the name box; like each refusal below, it returns
    // without QDialog::accept(), so the dialog stays open.
    if (name.IsEmpty()) {
        if (m_personal) {
            CVRMessageBox box(CZQString("Cannot save email notification: Please enter a name for the email "
                                        "notification."),
                              this, g_ppixmapMain, CVRMessageBox::MBOK);
            box.exec();
        } else {
            VRMessageBox(CZQString("Cannot save trigger: Please enter a name for the trigger."), this,
                         QMessageBox::NoIcon);
        }
        m_editDescription->setFocus();
        return;
    }
    // Skipped for a notification, whose timing buttons are hidden and whose timing is fixed
    // further down.
    if (!m_personal && ((!m_radioPreTrigger->isChecked() && !m_radioPostTrigger->isChecked()) ||
                        !ListContainsCheckedItem(m_listTriggerWhen))) {
        VRMessageBox(CZQString("Cannot save trigger: You must specify both the action that causes the trigger, and "
                               "if the trigger takes place before or after the specified action."),
                     this, QMessageBox::NoIcon);
        return;
    }
    bool anyTicked = false;
    for (int i = 0; i < m_listPreConditions->count(); ++i) {
        const QListWidgetItem* item = m_listPreConditions->item(i);
        // A ticked row counts only if it isn't hidden, so the question also comes when the only
        // ticks are on rows the user can't see.
        if (!item->isHidden() && item->checkState() == Qt::Checked) anyTicked = true;
    }
    if (!anyTicked && !AskYesNo("You have not selected any preconditions. Are you sure you want to apply this "
                                "trigger to files in all branches?",
                                true))
        return;
    // The checks below judge the trigger as it will be saved.
    const uint8_t afterEvent = m_personal ? 1 : m_trigger->m_afterEvent;
    // The timing to be saved is put in just for the count and taken out again, so a refusal
    // further down leaves the copy unchanged. It matters for a notification, which is always
    // judged as running after the event.
    const uint8_t savedAfter = m_trigger->m_afterEvent;
    m_trigger->m_afterEvent = afterEvent;
    const uint32_t rows = static_cast<uint32_t>(m_listActions->count());
    const uint32_t valid = m_trigger->GetValidActionCount();
    m_trigger->m_afterEvent = savedAfter;
    // The answers are only noted here and acted on at the end, because a later check may still
    // refuse.
    bool dropInvalid = false, disable = false;
    if (!m_personal) {
        // With three rows, none valid means dropping all and disabling, two valid means dropping
        // one and staying as enabled as before, and three valid asks nothing. No rows at all only
        // disables.
        if (rows == 0) {
            if (!AskYesNo("You have not specified any valid actions for this trigger.\nContinuing will save the "
                          "trigger in a disabled state.\n\nDo you want to continue?"))
                return;
            disable = true;
        } else if (valid == 0) {
            if (!AskYesNo("You have not specified any valid actions.\nContinuing will delete all invalid actions "
                          "specified and save the trigger in a disabled state.\n\nDo you want to continue?"))
                return;
            dropInvalid = disable = true;
        } else if (valid < rows) {
            if (!AskYesNo("You have specified invalid actions.\nContinuing will delete all invalid actions "
                          "specified and save the trigger.\n\nDo you want to continue?"))
                return;
            dropInvalid = true;
        }
    } else if (rows == 0 && m_trigger->GetActions().GetCount() == 0) {
        // A notification without actions would have nothing to send, so it is refused outright
        // instead of being saved disabled.
        VRMessageBox(CZQString("Cannot save email notification: No email actions have been specified."), this,
                     QMessageBox::NoIcon);
        return;
    }
    // All four conditions must hold: before the event, event 7 or 8, run once, and a deny action.
    // Changing any one of them lets the save go on.
    if (!afterEvent && (m_trigger->m_eventID == 7 || m_trigger->m_eventID == 8) && m_trigger->m_runOnce &&
        m_trigger->HasDenyAction()) {
        VRMessageBox(CZQString("Cannot save trigger: (Run Once) is not supported for triggers used to deny promote "
                               "or rebase events."),
                     this, QMessageBox::NoIcon);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    // Without a state list the signature check below is passed over, as the loop runs only when
    // states is set.
    const std::shared_ptr<CMOXStateList> states =
        doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(this) : nullptr;
    const CMOXTriggerActionList& actions = m_trigger->GetActions();
    for (uint32_t i = 1; states && i <= actions.GetCount(); ++i) {
        const auto* state = dynamic_cast<const CMOXTriggerStateAction*>(actions.FetchTriggerActionAt(i));
        // An invalid action that the user agreed to drop can't block the save, since it won't be
        // in the saved trigger.
        if (dropInvalid && state && !state->IsActionValidForTrigger(m_trigger.get())) continue;
        const CMOXState* target = state ? states->FindStateWithStateID(state->m_stateID) : nullptr;
        // Other kinds of action, and states not in the list, leave target null and pass.
        if (target && target->GetRequiresElectronicSignature()) {
            VRMessageBox(CZQString("Cannot save trigger: Triggers may not set a state that requires an electronic "
                                   "signature."),
                         this, QMessageBox::NoIcon);
            return;
        }
    }
    // Every check passed: carry the answers out.
    m_trigger->m_name = name;
    // Set before the removals below, so that they judge the trigger with the timing it is saved
    // with.
    m_trigger->m_afterEvent = afterEvent;
    if (dropInvalid) m_trigger->RemoveAndDeleteInvalidActions();
    if (disable) m_trigger->m_enabled = 0;
    // These two run on every save and without a question, unlike the invalid actions above, which
    // go only after a Yes.
    m_trigger->RemoveAndDeleteInvalidPreconditions();
    m_trigger->RemoveAndDeleteInvalidEmailActions();
    // The result is the working copy itself, which m_trigger still owns. Whoever receives the
    // pointer must use or copy it while the dialog still holds that copy.
    m_result = m_trigger.get();
    QDialog::accept();
}

// ------------------------------------------------------------------ helpers

bool CMOXTriggerEditDlg::ListContainsCheckedItem(QListWidget* list) {
    // A missing list counts as nothing checked.
    if (!list) return false;
    // Reads the radio delegate's own role, not the Qt check state that the precondition rows use.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(CVRRadioListDelegate::CheckedRole).toBool()) return true;
    return false;
}

// Tells whether a repository path and a branch share the same top-level name. A null branch or an
// empty path gives false.
bool CMOXTriggerEditDlg::IsRepoWithinThisMainline(const CZQString& repository, const CMOXBranch* branch) {
    if (!branch || repository.IsEmpty()) return false;
    CZQString root;
    GetRootFromRepoPath(repository, root);
    // Cut to one component, so that a root with slashes around it still compares equal to a plain
    // name: "/main/" and "main" both give "main".
    const CZQString repoRoot = FirstComponent(root);
    CZQString branchRoot = FirstComponent(branch->m_rootRepositoryPath);
    // A branch without a root path is compared by the first part of its name instead.
    if (branchRoot.IsEmpty()) branchRoot = FirstComponent(branch->m_name);
    // Built as strings to compare the text and not the pointers. The match is exact, so "Main" and
    // "main" are different roots.
    return std::string(repoRoot.GetSafeStringPtr()) == std::string(branchRoot.GetSafeStringPtr());
}
