#include "gui/admin/triggers/CMOXTriggersDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <algorithm>
#include <map>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerAction.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Triggers", text); }

constexpr int kRecordRole = Qt::UserRole;
constexpr int kSearchColumns = 7;
const char* const kAllActions = "All actions";
const char* const kEnable = "Ena&ble";
const char* const kDisable = "Disa&ble";

QPushButton* Button(QWidget* parent, const char* objectName, const char* text, QPixmap* icon, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    if (icon) button->setIcon(*icon);
    button->setAutoDefault(true);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QString Joined(QStringList texts) {
    std::sort(texts.begin(), texts.end());
    return texts.join(QStringLiteral("; "));
}

}  // namespace

CMOXTriggersDlg::CMOXTriggersDlg(CMOXClientDoc* doc, bool notifications, QWidget* parent)
    : CMOXDialog(doc, notifications ? kMOXDialogType_EmailNotifDlg : kMOXDialogType_TriggersDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_notifications(notifications) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Triggers"));
    InitializeCtrls();
    slotRefresh();
    if (!m_notifications) updateAvailableActionFilters();
}

CMOXTriggersDlg::~CMOXTriggersDlg() {
    // The rows point into the list: take them away first.
    m_treewidgetTriggers->clear();
}

void CMOXTriggersDlg::BuildForm() {
    setObjectName(QStringLiteral("Triggers"));
    resize(700, 479);
    setMinimumSize(400, 300);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Triggers dialog"));
    setAccessibleDescription(Tr("Use this dialog to add, edit and delete triggers"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_frameTopControls = new QFrame(this);
    m_frameTopControls->setObjectName(QStringLiteral("m_frameTopControls"));
    m_frameTopControls->setFrameShape(QFrame::NoFrame);
    auto* top = new QHBoxLayout(m_frameTopControls);
    top->setSpacing(6);
    top->setContentsMargins(0, 0, 0, 0);
    m_labelAction = new QLabel(Tr("Action:"), m_frameTopControls);
    m_comboBoxActionFilter = new QComboBox(m_frameTopControls);
    m_comboBoxActionFilter->setObjectName(QStringLiteral("m_comboBoxActionFilter"));
    m_comboBoxActionFilter->setMinimumWidth(125);
    m_comboBoxActionFilter->setAccessibleName(Tr("action filter combo box"));
    m_comboBoxActionFilter->setAccessibleDescription(Tr("List only the triggers with this kind of action"));
    m_labelAction->setBuddy(m_comboBoxActionFilter);
    m_editFind = new CVRQSearchLineEdit(m_frameTopControls, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    top->addWidget(m_labelAction);
    top->addWidget(m_comboBoxActionFilter);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_editFind);
    grid->addWidget(m_frameTopControls, 0, 0);

    m_treewidgetTriggers = new CMOXTreeWidget(this, true);
    m_treewidgetTriggers->setObjectName(QStringLiteral("m_treewidgetTriggers"));
    m_treewidgetTriggers->setAccessibleName(Tr("triggers list"));
    m_treewidgetTriggers->setAccessibleDescription(Tr("The triggers"));
    grid->addWidget(m_treewidgetTriggers, 1, 0, 6, 1);

    m_buttonAdd = Button(this, "m_buttonAdd", "&Add...", nullptr, "add push button", "add a trigger");
    m_buttonEdit = Button(this, "m_buttonEdit", "&Edit...", nullptr, "edit push button", "edit the trigger");
    m_buttonDelete =
        Button(this, "m_buttonDelete", "&Delete", nullptr, "delete push button", "delete the selected triggers");
    m_buttonDisable = Button(this, "m_buttonDisable", kDisable, nullptr, "enable or disable push button",
                             "enable or disable the selected triggers");
    m_buttonDuplicate =
        Button(this, "m_buttonDuplicate", "D&uplicate", nullptr, "duplicate push button", "duplicate the trigger");
    grid->addWidget(m_buttonAdd, 1, 1);
    grid->addWidget(m_buttonEdit, 2, 1);
    grid->addWidget(m_buttonDelete, 3, 1);
    grid->addWidget(m_buttonDisable, 4, 1);
    grid->addWidget(m_buttonDuplicate, 5, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 1);

    m_labelSummary = new QLabel(Tr("Summary:"), this);
    grid->addWidget(m_labelSummary, 7, 0, 1, 2);
    m_editSummary = new QTextEdit(this);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    m_editSummary->setReadOnly(true);
    m_editSummary->setFocusPolicy(Qt::NoFocus);
    m_editSummary->setTabChangesFocus(true);
    m_editSummary->setAccessibleName(Tr("summary text"));
    m_editSummary->setAccessibleDescription(Tr("What the selected trigger does"));
    grid->addWidget(m_editSummary, 8, 0, 1, 2);
    // The list takes the height; the summary a few lines.
    m_editSummary->setMaximumHeight(90);
    grid->setRowStretch(6, 1);
    m_labelErrorMessage = new QLabel(this);
    m_labelErrorMessage->setObjectName(QStringLiteral("m_labelErrorMessage"));
    m_labelErrorMessage->setWordWrap(true);
    grid->addWidget(m_labelErrorMessage, 9, 0, 1, 2);
    m_checkShowShared = new QCheckBox(Tr("&Show shared triggers where I am an email recipient"), this);
    m_checkShowShared->setObjectName(QStringLiteral("m_checkShowShared"));
    grid->addWidget(m_checkShowShared, 10, 0);
    m_buttonClose = new QPushButton(Tr("&Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAutoDefault(false);
    m_buttonClose->setDefault(true);
    m_buttonClose->setAccessibleName(Tr("close push button"));
    m_buttonClose->setAccessibleDescription(Tr("close the dialog"));
    grid->addWidget(m_buttonClose, 10, 1);

    QWidget::setTabOrder(m_treewidgetTriggers, m_checkShowShared);
    QWidget::setTabOrder(m_checkShowShared, m_buttonAdd);
    QWidget::setTabOrder(m_buttonAdd, m_buttonEdit);
    QWidget::setTabOrder(m_buttonEdit, m_buttonDelete);
    QWidget::setTabOrder(m_buttonDelete, m_buttonDisable);
    QWidget::setTabOrder(m_buttonDisable, m_buttonDuplicate);
    QWidget::setTabOrder(m_buttonDuplicate, m_buttonClose);
    QWidget::setTabOrder(m_buttonClose, m_editSummary);
}

void CMOXTriggersDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_notifications) {
        setWindowTitle(Tr("My Email Notifications"));
        if (g_ppixmapEmailNotifications) setWindowIcon(QIcon(*g_ppixmapEmailNotifications));
    } else {
        setWindowTitle(Tr("Triggers"));
        if (g_ppixmapTriggers) setWindowIcon(QIcon(*g_ppixmapTriggers));
        m_checkShowShared->hide();
    }
    m_treewidgetTriggers->m_allowSecondarySort = true;
    m_treewidgetTriggers->setRootIsDecorated(false);
    m_treewidgetTriggers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetTriggers->setSortingEnabled(true);
    if (m_notifications) {
        m_treewidgetTriggers->setColumnCount(5);
        m_treewidgetTriggers->setHeaderLabels(
            {Tr("Name"), Tr("Enabled"), Tr("Shared"), Tr("Preconditions"), Tr("On Event")});
        m_labelAction->hide();
        m_comboBoxActionFilter->hide();
    } else {
        m_treewidgetTriggers->setColumnCount(6);
        m_treewidgetTriggers->setHeaderLabels(
            {Tr("Name"), Tr("Enabled"), Tr("When"), Tr("Preconditions"), Tr("On Event"), Tr("Action")});
    }
    m_treewidgetTriggers->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);

    m_labelErrorMessage->setText(Tr("The selected trigger contains references to deleted custom fields that may "
                                    "affect the trigger's behavior."));
    m_labelErrorMessage->hide();
    QPalette palette = m_labelErrorMessage->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::red);
    m_labelErrorMessage->setPalette(palette);

    if (m_notifications && doc && doc->ClientCache() && doc->Comms()) {
        const std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
            doc->ClientCache()->GetUserSummaryList(this, false);
        const CZQString& me = doc->Comms()->GetUserName();
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
            if (!user || Compare(user->m_userName, ToQString(me), true) != 0) continue;
            const CEmail* first = user->m_emails.GetCount() > 0 ? user->m_emails.FetchEmailAt(1) : nullptr;
            if (first && first->m_address.IsEmpty()) {
                m_labelErrorMessage->setText(
                    Tr("You are unable to receive email notifications because you have no email address."));
                m_labelErrorMessage->show();
            }
            break;
        }
    }

    if (g_ppixmapAdd) m_buttonAdd->setIcon(*g_ppixmapAdd);
    if (g_ppixmapEdit) m_buttonEdit->setIcon(*g_ppixmapEdit);
    if (g_ppixmapDelete) m_buttonDelete->setIcon(*g_ppixmapDelete);
    if (g_ppixmapDuplicate) m_buttonDuplicate->setIcon(*g_ppixmapDuplicate);
    for (QPushButton* button :
         {m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonDisable, m_buttonDuplicate, m_buttonClose})
        SetQtMacSizeFix(button);
    SetQtWidgetReadOnly(m_editSummary, palette.color(QPalette::Window), true);

    setMinimumWidth(sizeHint().width());
    m_requestedWidth = 700;
    m_requestedHeight = sizeHint().height();
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;

    m_editFind->slotResetSearchText();

    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXTriggersDlg::slotSearchTextEntered);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_treewidgetTriggers, &QTreeWidget::itemSelectionChanged, this, &CMOXTriggersDlg::slotUpdateButtonEnables);
    connect(m_treewidgetTriggers, &QTreeWidget::itemDoubleClicked, this, &CMOXTriggersDlg::slotButtonEdit);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXTriggersDlg::slotButtonAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXTriggersDlg::slotButtonEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXTriggersDlg::slotButtonDelete);
    connect(m_buttonDisable, &QPushButton::clicked, this, &CMOXTriggersDlg::slotButtonDisable);
    connect(m_buttonDuplicate, &QPushButton::clicked, this, &CMOXTriggersDlg::slotButtonDuplicate);
    connect(m_checkShowShared, &QCheckBox::clicked, this, &CMOXTriggersDlg::slotRedrawTriggersList);
    connect(m_comboBoxActionFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXTriggersDlg::slotRedrawTriggersList);
}

void CMOXTriggersDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.push_back(CMOXLayoutPart::Size());
    parts.push_back(CMOXLayoutPart::Columns(m_treewidgetTriggers));
    if (!m_notifications) return;
    parts.push_back(CMOXLayoutPart::Segments(
        1, [this](CZQString& text) { text += m_checkShowShared->isChecked() ? "1|" : "0|"; },
        [this](const std::vector<const CZQString*>& segments) {
            const bool on = segments.size() == 1 && ToQString(*segments[0]).trimmed().toInt() == 1;
            if (on == m_checkShowShared->isChecked()) return;
            m_checkShowShared->setChecked(on);
            slotRedrawTriggersList();
        }));
}

bool CMOXTriggersDlg::Connected() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->Comms();
}

CMOXTrigger* CMOXTriggersDlg::TriggerOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXTrigger*>(row->data(0, kRecordRole).value<void*>()) : nullptr;
}

bool CMOXTriggersDlg::IsShared(const CMOXTrigger* trigger) {
    return trigger && (trigger->GetEmailRecipientCount() > 1 || trigger->GetActions().GetCount() >= 2);
}

std::vector<CMOXTrigger*> CMOXTriggersDlg::SelectedTriggers() const {
    std::vector<CMOXTrigger*> out;
    for (int i = 0; i < m_treewidgetTriggers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_treewidgetTriggers->topLevelItem(i);
        if (row->isSelected())
            if (CMOXTrigger* trigger = TriggerOf(row)) out.push_back(trigger);
    }
    return out;
}

CMOXTrigger* CMOXTriggersDlg::GetCurrentSelectedTrigger() const {
    const std::vector<CMOXTrigger*> selected = SelectedTriggers();
    return selected.empty() ? nullptr : selected.front();
}

CAdvDynamicArray* CMOXTriggersDlg::GetSelectedTriggerIDs() const {
    const std::vector<CMOXTrigger*> selected = SelectedTriggers();
    if (selected.empty()) return nullptr;
    auto* ids = new CAdvDynamicArray(4);
    for (CMOXTrigger* trigger : selected) ids->AddUInt32(trigger->GetDBRecordID());
    return ids;
}

QString CMOXTriggersDlg::eventTypeToText(const CMOXTrigger* trigger) const {
    if (!trigger) return QString();
    const int16_t event = trigger->m_eventID;
    switch (event) {
        case 0: return Tr("All file events");
        case 1: return Tr("Version update");
        case 2: return Tr("File created");
        case 5:
        case 21:
        case 22: {
            const char* name = trigger->GetEventNameGUI();
            CZQString text(name ? name : "");
            QtReplaceRenamableFieldCodesInCZQString(text, GetClientDoc());
            return ToQString(text);
        }
        case 14: return Tr("Added to Label");
        case 15: return Tr("Changelist commit");
        case 17: return Tr("State");
        case 18: return Tr("Custom field");
        case 19: return Tr("Removed from Label");
        case 20: return Tr("Version Updated in Label");
        case 26: return Tr("Attach to external");
        case 31: return Tr("All code review events");
        case 40: return Tr("All code review file events");
        default:
            break;
    }
    if (event < 3 || event > 51) return QString();
    const char* name = trigger->GetEventNameGUI();
    return name ? QString::fromUtf8(name) : QString();
}

QString CMOXTriggersDlg::preconditionTypeToText(const CMOXRule* rule) {
    if (!rule) return QString();
    const uint32_t field = rule->m_fieldID;
    switch (rule->m_category) {
        case 0:
            if (field == 4) return Tr("Filename");
            if (field == 11) return Tr("State");
            return Tr("Custom field");
        case 1: return Tr("User");
        case 2: return Tr("Security group");
        case 5:
            switch (field) {
                case 2: return Tr("Code review name");
                case 4: return Tr("Code review status");
                case 5: return Tr("Code review author");
                case 6: return Tr("Code review reviewer");
                case 7: return Tr("Code review due date");
                case 9: return Tr("Code review author group");
                case 10: return Tr("Code review reviewer group");
                default: return Tr("Code review");
            }
        case 6:
            if (field == 4) return Tr("Code review file status");
            if (field == 11) return Tr("Unaddressed comments");
            return Tr("Code review file");
        default:
            return Tr("Custom field");
    }
}

namespace {
const char* const kActionTexts[] = {"Prevent event",    "Set comment", "Run executable",
                                    "Email",            "Set custom field", "Set state"};
}

QString CMOXTriggersDlg::actionTypeToText(int kind) {
    return kind >= 1 && kind <= 6 ? Tr(kActionTexts[kind - 1]) : QString();
}

int CMOXTriggersDlg::textToActionType(const QString& text) {
    for (int kind = 1; kind <= 6; ++kind)
        if (text == Tr(kActionTexts[kind - 1])) return kind;
    return 0;
}

QString CMOXTriggersDlg::PreconditionsText(const CMOXTrigger* trigger) {
    if (!trigger) return QString();
    QStringList texts;
    if (!trigger->m_repositoryPath.IsEmpty()) texts << Tr("Branch/Repo");
    if (trigger->m_changelistCommit) texts << Tr("Changelist");
    bool customFieldSeen = false;
    const CMOXRuleList& rules = trigger->GetPreConditionRules();
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const CMOXRule* rule = rules.FetchRuleAt(i);
        if (!rule) continue;
        if (rule->m_fieldID >= CMOXRule::kFirstCustomFieldID) {
            if (customFieldSeen) continue;
            customFieldSeen = true;
        }
        texts << preconditionTypeToText(rule);
    }
    return Joined(texts);
}

QString CMOXTriggersDlg::ActionsText(const CMOXTrigger* trigger) {
    if (!trigger) return QString();
    std::map<int, int> counts;
    const CMOXTriggerActionList& actions = trigger->GetActions();
    for (uint32_t i = 1; i <= actions.GetCount(); ++i)
        if (const CMOXTriggerAction* action = actions.FetchTriggerActionAt(i)) ++counts[action->GetType()];
    QStringList texts;
    for (const auto& [kind, count] : counts) {
        const QString text = actionTypeToText(kind);
        if (text.isEmpty()) continue;
        texts << (count == 1 ? text : QStringLiteral("%1(%2)").arg(text).arg(count));
    }
    return Joined(texts);
}

bool CMOXTriggersDlg::triggerPassesActionFilter(const CMOXTrigger* trigger) const {
    if (m_comboBoxActionFilter->currentIndex() <= 0) return true;
    const int kind = textToActionType(m_comboBoxActionFilter->currentText());
    if (kind == 0 || !trigger) return false;
    const CMOXTriggerActionList& actions = trigger->GetActions();
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXTriggerAction* action = actions.FetchTriggerActionAt(i);
        if (action && action->GetType() == kind) return true;
    }
    return false;
}

namespace {

// Whether any record of the list, shown or not, has an action of the kind.
bool AnyTriggerHasActionOfKind(const CMOXTriggerList& triggers, int kind) {
    for (uint32_t i = 1; i <= triggers.GetCount(); ++i) {
        const CMOXTrigger* trigger = triggers.FetchTriggerAt(i);
        const CMOXTriggerActionList* actions = trigger ? &trigger->GetActions() : nullptr;
        for (uint32_t a = 1; actions && a <= actions->GetCount(); ++a) {
            const CMOXTriggerAction* action = actions->FetchTriggerActionAt(a);
            if (action && action->GetType() == kind) return true;
        }
    }
    return false;
}

}  // namespace

void CMOXTriggersDlg::updateAvailableActionFilters() {
    const QString remembered =
        m_comboBoxActionFilter->currentIndex() < 0 ? Tr(kAllActions) : m_comboBoxActionFilter->currentText();
    // Each change of the current entry while the combo box is filled again
    // draws the list again through its connection (and clears the selection).
    m_comboBoxActionFilter->clear();
    m_comboBoxActionFilter->insertItem(0, Tr(kAllActions));
    if (m_triggers) {
        QStringList texts;
        for (int kind = 1; kind <= 6; ++kind)
            if (AnyTriggerHasActionOfKind(*m_triggers, kind)) texts << actionTypeToText(kind);
        texts.sort();
        m_comboBoxActionFilter->addItems(texts);
    }
    const int index = m_comboBoxActionFilter->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_comboBoxActionFilter->setCurrentIndex(index < 0 ? 0 : index);
    ApplySearch();
}

QString CMOXTriggersDlg::CurrentSearchText() const { return m_editFind->HasUserText() ? m_editFind->text() : QString(); }

void CMOXTriggersDlg::ApplySearch() { slotSearchTextEntered(CurrentSearchText()); }

void CMOXTriggersDlg::slotSearchTextEntered(const QString& text) {
    QList<int> columns;
    for (int c = 0; c < kSearchColumns; ++c) columns << c;
    m_treewidgetTriggers->FilterTopLevelItemsByTextWithColumns(text, columns);
}

void CMOXTriggersDlg::slotRefresh() {
    m_treewidgetTriggers->clearSelection();
    m_treewidgetTriggers->clear();
    if (!Connected()) return;
    m_triggers.reset();
    CMOXTriggerList* list = nullptr;
    CMOXComms* comms = GetClientDoc()->Comms();
    const uint8_t status = m_notifications ? comms->GetMyEmailNotificationsList(list) : comms->GetTriggerList(list);
    m_triggers.reset(list);
    if (status != kCmdStatusOK || !m_triggers) {
        m_triggers.reset();
        MOXShowStatusFailure(
            this, CZQStringFromQString(Tr("Error getting list: ")),
            CMOXResult::Of(status != kCmdStatusOK ? status : static_cast<uint8_t>(kCmdStatusGeneralError)));
    } else {
        slotRedrawTriggersList();
    }
    slotUpdateButtonEnables();
}

void CMOXTriggersDlg::slotRedrawTriggersList() {
    const bool showShared = m_checkShowShared->isChecked();
    if (!m_triggers) return;
    m_treewidgetTriggers->clearSelection();
    m_treewidgetTriggers->clear();
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<CMOXCustomFieldList> definitions;
    if (doc && doc->ClientCache()) definitions = doc->ClientCache()->GetCustomFieldDefinitions(this);
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (uint32_t i = 1; i <= m_triggers->GetCount(); ++i) {
        CMOXTrigger* trigger = m_triggers->FetchTriggerAt(i);
        if (!trigger) continue;
        if (!m_notifications && !triggerPassesActionFilter(trigger)) continue;
        if (m_notifications && IsShared(trigger) && !showShared) continue;
        auto* row = new CMOXTreeWidgetItem();
        row->setText(0, ToShownQString(trigger->m_name));
        QString enabled = trigger->m_enabled ? Tr("Yes") : Tr("No");
        if (trigger->m_runOnce) enabled += Tr(" (Run Once)");
        row->setText(1, enabled);
        if (m_notifications)
            row->setText(2, IsShared(trigger) ? Tr("Yes") : Tr("No"));
        else
            row->setText(2, trigger->m_afterEvent ? Tr("After event") : Tr("Before event"));
        row->setText(3, PreconditionsText(trigger));
        row->setText(4, eventTypeToText(trigger));
        if (!m_notifications) row->setText(5, ActionsText(trigger));
        const bool deletedFields = trigger->GetDoesTriggerContainDeletedCustomFields(definitions.get());
        if (deletedFields || !trigger->m_enabled)
            for (int c = 0; c < m_treewidgetTriggers->columnCount(); ++c)
                row->setForeground(c, deletedFields ? QBrush(Qt::red) : QBrush(grey));
        row->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(trigger)));
        m_treewidgetTriggers->addTopLevelItem(row);
    }
    m_treewidgetTriggers->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    if (!m_columnsSized && m_treewidgetTriggers->topLevelItemCount() > 0) {
        // The first rows give the columns their widths; later the user's.
        m_columnsSized = true;
        for (int c = 0; c < m_treewidgetTriggers->columnCount(); ++c) m_treewidgetTriggers->resizeColumnToContents(c);
    }
}

void CMOXTriggersDlg::slotUpdateButtonEnables() {
    m_editSummary->clear();
    if (!m_notifications) m_labelErrorMessage->hide();
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<CMOXCustomFieldList> definitions;
    int n = 0;
    bool allEnabled = true, allDisabled = true, allWithActions = true, anyShared = false;
    for (CMOXTrigger* trigger : SelectedTriggers()) {
        ++n;
        if (n == 1) {
            if (doc && doc->ClientCache()) definitions = doc->ClientCache()->GetCustomFieldDefinitions(this);
            m_editSummary->setPlainText(CMOXTriggerEditDlg::GetSummaryTextForTrigger(doc, trigger, m_notifications));
            if (trigger->GetDoesTriggerContainDeletedCustomFields(definitions.get())) m_labelErrorMessage->show();
        } else {
            m_editSummary->clear();
            if (!m_notifications) m_labelErrorMessage->hide();
        }
        allEnabled = allEnabled && trigger->m_enabled;
        allDisabled = allDisabled && !trigger->m_enabled;
        allWithActions = allWithActions && trigger->GetActions().GetCount() > 0;
        anyShared = anyShared || (m_notifications && IsShared(trigger));
    }
    m_buttonEdit->setEnabled(n == 1);
    m_buttonDelete->setEnabled(n >= 1);
    m_buttonDuplicate->setEnabled(n == 1);
    if (n >= 1 && allDisabled && allWithActions) {
        m_buttonDisable->setEnabled(true);
        m_buttonDisable->setText(Tr(kEnable));
    } else if (n >= 1 && allEnabled) {
        m_buttonDisable->setEnabled(true);
        m_buttonDisable->setText(Tr(kDisable));
    } else {
        m_buttonDisable->setEnabled(false);
        m_buttonDisable->setText(Tr(kEnable));
    }
    if (anyShared) {
        m_buttonEdit->setEnabled(false);
        m_buttonDelete->setEnabled(false);
        m_buttonDuplicate->setEnabled(false);
        m_buttonDisable->setEnabled(false);
    }
}

bool CMOXTriggersDlg::HandleDeleteKeyPressed() {
    if (!m_treewidgetTriggers->hasFocus()) return false;
    slotButtonDelete();
    return true;
}

void CMOXTriggersDlg::SaveState() {
    m_remembered = std::make_unique<std::vector<uint32_t>>();
    for (CMOXTrigger* trigger : SelectedTriggers()) m_remembered->push_back(trigger->GetDBRecordID());
}

void CMOXTriggersDlg::RestoreState() {
    if (!m_remembered || m_remembered->empty()) return;
    for (int i = 0; i < m_treewidgetTriggers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_treewidgetTriggers->topLevelItem(i);
        const CMOXTrigger* trigger = TriggerOf(row);
        if (trigger && std::find(m_remembered->begin(), m_remembered->end(), trigger->GetDBRecordID()) !=
                           m_remembered->end())
            row->setSelected(true);
    }
}

void CMOXTriggersDlg::slotButtonAdd() {
    if (!Connected()) return;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXTrigger* made = nullptr;
    CMOXTriggerEditDlg editor(doc, m_notifications, made, this, false);
    // The connection object is looked at again once the editor closes.
    if (editor.exec() == QDialog::Accepted && made && Connected()) {
        // The editor owns the record: send it while the editor lives.
        const uint8_t status = doc->Comms()->AddTrigger(made, m_notifications);
        MOXShowStatusFailure(this, CZQStringFromQString(Tr("Error adding trigger: ")),
                             CMOXResult::Of(status));
        const CZQString name = made->m_name;
        const uint8_t enabled = made->m_enabled;
        const int16_t event = made->m_eventID;
        slotRefresh();
        for (int i = 0; i < m_treewidgetTriggers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_treewidgetTriggers->topLevelItem(i);
            const CMOXTrigger* shown = TriggerOf(row);
            if (shown && shown->m_name == name && shown->m_enabled == enabled && shown->m_eventID == event) {
                row->setSelected(true);
                break;
            }
        }
    }
    updateAvailableActionFilters();
}

void CMOXTriggersDlg::slotButtonEdit() {
    if (!Connected()) return;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXTrigger* record = GetCurrentSelectedTrigger();
    SaveState();
    if (record) {
        if (m_notifications && IsShared(record)) {
            // Shared with others: shown, never sent.
            CMOXTriggerEditDlg viewer(doc, m_notifications, record, this, true);
            if (viewer.exec() == QDialog::Accepted) {
                slotRefresh();
                RestoreState();
            }
        } else {
            CMOXTrigger* edited = record;
            CMOXTriggerEditDlg editor(doc, m_notifications, edited, this, false);
            if (editor.exec() == QDialog::Accepted && edited && Connected()) {
                const uint8_t status = doc->Comms()->ChangeTrigger(edited, m_notifications);
                MOXShowStatusFailure(this, CZQStringFromQString(Tr("Error changing trigger: ")),
                                     CMOXResult::Of(status));
                slotRefresh();
                RestoreState();
            }
        }
    }
    updateAvailableActionFilters();
}

void CMOXTriggersDlg::slotButtonDelete() {
    if (!Connected() || !m_buttonDelete->isEnabled()) return;
    const QString question =
        m_notifications ? Tr("Are you sure you want to delete the selected email notifications?")
                        : Tr("Are you sure you want to delete the selected triggers?");
    // Named from the right: "&No", the default, then "&Yes".
    CVRMessageBox box(CZQStringFromQString(question + QLatin1Char('\n') + Tr("There is no undo available.")), this,
                      g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, 1);
    if (box.exec() == CVRMessageBox::MBYes) {
        std::unique_ptr<CAdvDynamicArray> ids(GetSelectedTriggerIDs());
        if (ids) {
            const uint8_t status = GetClientDoc()->Comms()->DeleteTriggers(ids.get(), m_notifications);
            MOXShowStatusFailure(
                this,
                CZQStringFromQString(m_notifications ? Tr("Error deleting email notification: ")
                                                     : Tr("Error deleting trigger: ")),
                CMOXResult::Of(status));
            slotRefresh();
        }
    }
    updateAvailableActionFilters();
}

void CMOXTriggersDlg::slotButtonDisable() {
    if (!Connected()) return;
    SaveState();
    std::unique_ptr<CAdvDynamicArray> ids(GetSelectedTriggerIDs());
    if (ids) {
        CMOXComms* comms = GetClientDoc()->Comms();
        if (m_buttonDisable->text() == Tr(kEnable)) {
            MOXShowStatusFailure(this, CZQStringFromQString(Tr("Error enabling trigger: ")),
                                 CMOXResult::Of(comms->EnableTriggers(ids.get(), m_notifications)));
        } else {
            MOXShowStatusFailure(this, CZQStringFromQString(Tr("Error disabling trigger: ")),
                                 CMOXResult::Of(comms->DisableTriggers(ids.get(), m_notifications)));
        }
        slotRefresh();
    }
    ApplySearch();
    RestoreState();
}

void CMOXTriggersDlg::slotButtonDuplicate() {
    if (!Connected()) return;
    CMOXTrigger* record = GetCurrentSelectedTrigger();
    if (!record) return;
    SaveState();
    const uint8_t status = GetClientDoc()->Comms()->AddTrigger(record, m_notifications);
    MOXShowStatusFailure(this, CZQStringFromQString(Tr("Error duplicating trigger: ")),
                         CMOXResult::Of(status));
    slotRefresh();
    ApplySearch();
    RestoreState();
}
