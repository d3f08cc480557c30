/*
 * Adds the action half of the event filter form to the user and date halves that the base class
 * builds and runs. Three radio buttons choose between all change actions, all actions and a
 * checked list. The first two lock the list and tick the rows they stand for, so the list shows
 * the effective choice in those modes too. A match rule is spread over the widgets by
 * SetDataFromRule and rebuilt from them by GetDataIntoRule. On OK, accept asks the base class
 * about the users first and then tests the actions itself.
 */
#include "gui/admin/reporteditor/CMOXReportActionFilterDlg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/framework/coreqt/HistoryMatchRuleQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXHistoryMatchRule.h"

// The steps depend on their order: BuildForm creates the widgets, InitializeUsersAndDates fills
// the base class part, and then the action list is filled and its signals connected.
// BuildActionsGroup is passed as a callback because BuildForm places the group between the users
// and the dates.
CMOXReportActionFilterDlg::CMOXReportActionFilterDlg(CMOXClientDoc* doc, QWidget* parent, bool codeReviewCoverage)
    : CMOXReportEventFilterDlg(doc, kDialogType, parent), m_bCodeReviewCoverage(codeReviewCoverage) {
    BuildForm("ReportActionFilter", "Filter by action dialog", "Use this dialog to filter by action",
              [this]() { BuildActionsGroup(); });
    // Keyboard order follows the form from users to actions to dates to the buttons. It can be set
    // here because BuildForm has created every widget in the array. A new control needs its own
    // place in the array.
    QWidget* order[] = {m_comboUserIsIsNot,       m_radioCurrentUser,     m_radioAllUsers,
                        m_radioSelectedUsers,      m_listUsers,            m_buttonSelectAllUsers,
                        m_buttonSelectNoneUsers,   m_comboActionIsIsNot,   m_radioAllChangeActions,
                        m_radioAllActions,         m_radioSelectedActions, m_listActions,
                        m_buttonSelectAllActions,  m_buttonSelectNoneActions, m_comboIsIsNot,
                        m_radioAllDates,           m_radioSelectedDates,   m_comboComparator,
                        m_dtStart,                 m_dtEnd,                m_radioSpecificDate,
                        m_comboSpecificDate,       m_radioInTheLastDates,  m_comboLastNext,
                        m_editInTheLast,           m_comboInTheLast,       m_lineEditExample,
                        m_buttonOk,                m_buttonCancel};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    InitializeUsersAndDates(Tr("Filter By Action"), true);
    // A null document gives a null name list here, so the dialog can be constructed without one.
    PopulateListWidgetWithReportableEvents(m_listActions, doc ? doc->GetFieldDisplayNameList() : nullptr,
                                           m_bCodeReviewCoverage);
    // Rows need an explicit check state, since a list item shows no check box until one is set.
    for (int i = 0; i < m_listActions->count(); ++i) {
        m_listActions->item(i)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        m_listActions->item(i)->setCheckState(Qt::Unchecked);
    }
    m_radioAllActions->setChecked(false);
    m_radioSelectedActions->setChecked(false);
    PopulateQtComboBoxFromCharStringList(m_comboActionIsIsNot, gslistComboIsIsNotInList);
    connect(m_radioAllChangeActions, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotAllChangeActionsToggled);
    connect(m_radioAllActions, &QRadioButton::toggled, this, &CMOXReportActionFilterDlg::slotAllActionsToggled);
    connect(m_radioSelectedActions, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotSelectedActionsToggled);
    // This comes after the list is filled and the slots are connected, so the toggled signal locks
    // the list and ticks the change actions as the starting state.
    m_radioAllChangeActions->setChecked(true);
    if (m_bCodeReviewCoverage) m_radioAllActions->hide();
    connect(m_buttonSelectAllActions, &QPushButton::clicked, this,
            &CMOXReportActionFilterDlg::slotSelectAllActions);
    connect(m_buttonSelectNoneActions, &QPushButton::clicked, this,
            &CMOXReportActionFilterDlg::slotSelectNoneActions);
}

// Runs inside BuildForm, which adds m_groupActions to the top row as soon as this returns. The
// group must therefore be assigned here, and no data is loaded yet.
void CMOXReportActionFilterDlg::BuildActionsGroup() {
    m_groupActions = new QGroupBox(Tr("Filter by Actions"), this);
    m_groupActions->setObjectName(QStringLiteral("m_groupActions"));
    m_groupActions->setAccessibleName(Tr("filter by actions groupbox"));
    m_groupActions->setAccessibleDescription(Tr("filter by actions"));
    auto* actions = new QGridLayout(m_groupActions);
    m_labelActionIsIsNot = new QLabel(Tr("Action"), m_groupActions);
    m_comboActionIsIsNot = MakeCombo(m_groupActions, "m_comboActionIsIsNot", "Action combo box ", "Select action ");
    m_comboActionIsIsNot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelActionIsIsNot->setBuddy(m_comboActionIsIsNot);
    actions->addWidget(m_labelActionIsIsNot, 0, 0);
    actions->addWidget(m_comboActionIsIsNot, 0, 1);
    m_radioAllChangeActions = MakeRadio(m_groupActions, "m_radioAllChangeActions", "All change actions",
                                        "all change actions radio button", "all change actions");
    m_radioAllActions =
        MakeRadio(m_groupActions, "m_radioAllActions", "All actions", "all actions radio button", "all actions");
    m_radioSelectedActions = MakeRadio(m_groupActions, "m_radioSelectedActions", "Selected actions",
                                       "selected actions radio button", "selected actions");
    actions->addWidget(m_radioAllChangeActions, 1, 0, 1, 2);
    actions->addWidget(m_radioAllActions, 2, 0, 1, 2);
    actions->addWidget(m_radioSelectedActions, 3, 0, 1, 2);
    // The spacer fills column 0 so the list in column 1 appears indented under the radio buttons.
    actions->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 4, 0);
    m_listActions = MakeList(m_groupActions, "m_listActions", nullptr, "Filters by action list");
    actions->addWidget(m_listActions, 4, 1);
    auto* actionButtons = new QHBoxLayout();
    // The shortcut letters S and N differ from E and O on the matching user buttons, so each Alt
    // key reaches one button.
    m_buttonSelectAllActions =
        MakeButton(m_groupActions, "m_buttonSelectAllActions", "&Select All", "select all push button", "select all");
    m_buttonSelectNoneActions = MakeButton(m_groupActions, "m_buttonSelectNoneActions", "Select &None",
                                           "select none push button", "select none");
    actionButtons->addWidget(m_buttonSelectAllActions);
    actionButtons->addWidget(m_buttonSelectNoneActions);
    actions->addLayout(actionButtons, 5, 1);
}

// ---------------------------------------------------------------- actions

void CMOXReportActionFilterDlg::SetActionListEnabled(bool enabled) {
    SetCheckListEnabled(m_listActions, m_buttonSelectAllActions, m_buttonSelectNoneActions, enabled);
}

// Switching radio buttons emits toggled for the one turned off as well as the one turned on; the
// early return leaves the work to the latter. The button already reads as checked here, which
// slotMirrorActionSelectionToList relies on.
void CMOXReportActionFilterDlg::slotAllChangeActionsToggled(bool checked) {
    if (!checked) return;
    SetActionListEnabled(false);
    slotMirrorActionSelectionToList();
}

void CMOXReportActionFilterDlg::slotAllActionsToggled(bool checked) {
    if (!checked) return;
    SetActionListEnabled(false);
    slotMirrorActionSelectionToList();
}

// The ticks are left as the previous mode set them, so the user starts from that selection. After
// "All actions", for example, every row is ticked and can be unticked one by one.
void CMOXReportActionFilterDlg::slotSelectedActionsToggled(bool checked) {
    if (checked) SetActionListEnabled(true);
}

// Does nothing in the selected mode, where the ticks belong to the user. Each row carries its
// event type in Qt::UserRole, so the choice does not depend on the row text.
void CMOXReportActionFilterDlg::slotMirrorActionSelectionToList() {
    if (m_radioAllChangeActions->isChecked()) {
        for (int i = 0; i < m_listActions->count(); ++i) {
            QListWidgetItem* item = m_listActions->item(i);
            const auto type = static_cast<MOXEventType>(item->data(Qt::UserRole).toInt());
            item->setCheckState(CMOXHistoryMatchRule::IsChangeAction(type) ? Qt::Checked : Qt::Unchecked);
        }
    } else if (m_radioAllActions->isChecked()) {
        CheckAll(m_listActions, true);
    }
}

void CMOXReportActionFilterDlg::slotSelectAllActions() { CheckAll(m_listActions, true); }
void CMOXReportActionFilterDlg::slotSelectNoneActions() { CheckAll(m_listActions, false); }

// ---------------------------------------------------------------- the rule

void CMOXReportActionFilterDlg::SetDataFromRule(const CMOXHistoryMatchRule* rule) {
    if (!rule) return;
    // Index 0 means the listed actions and index 1 means all but them; any nonzero flag maps to 1.
    m_comboActionIsIsNot->setCurrentIndex(rule->m_negated != 0 ? 1 : 0);
    // If both flags are set, the change actions win.
    if (rule->m_allChangeActions) {
        m_radioAllChangeActions->setChecked(true);
    } else if (rule->m_allActions) {
        m_radioAllActions->setChecked(true);
    } else {
        // Checking the radio button first unlocks the list through its slot. The loop then writes
        // every row, both ticked and unticked, because the ticks of the earlier mode are still
        // there.
        m_radioSelectedActions->setChecked(true);
        for (int i = 0; i < m_listActions->count(); ++i) {
            QListWidgetItem* item = m_listActions->item(i);
            const auto type = static_cast<MOXEventType>(item->data(Qt::UserRole).toInt());
            item->setCheckState(rule->IsEventSelectedInRule(type) ? Qt::Checked : Qt::Unchecked);
        }
    }
    LoadUserAndDateRules(rule->m_userRule, rule->m_dateRule);
}

// Replaces the action part of the rule completely and marks it modified even if the user changed
// nothing. A null rule is ignored.
void CMOXReportActionFilterDlg::GetDataIntoRule(CMOXHistoryMatchRule* rule) {
    if (!rule) return;
    rule->SetModified(true);
    rule->m_fieldID = 0;
    rule->m_category = 0;
    // Both flags and the event types are cleared first, so just one of the three forms is set
    // afterwards and nothing from the earlier choice remains.
    rule->m_allActions = 0;
    rule->m_allChangeActions = 0;
    rule->ClearEventTypesFromRule();
    rule->m_negated = static_cast<int16_t>(m_comboActionIsIsNot->currentIndex());
    if (m_radioAllChangeActions->isChecked()) {
        rule->m_allChangeActions = 1;
    } else if (m_radioAllActions->isChecked()) {
        rule->m_allActions = 1;
    } else {
        for (int i = 0; i < m_listActions->count(); ++i)
            if (m_listActions->item(i)->checkState() == Qt::Checked)
                rule->AddEventTypeToRule(static_cast<MOXEventType>(m_listActions->item(i)->data(Qt::UserRole).toInt()));
    }
    StoreUserAndDateRules(rule->m_userRule, rule->m_dateRule);
}

void CMOXReportActionFilterDlg::accept() {
    const QString users = UserRestriction();
    QString actions;
    // Actions are tested only when the users pass, so one message appears at a time. An empty
    // string means no objection.
    if (users.isEmpty()) {
        const int actionIndex = m_comboActionIsIsNot->currentIndex();
        if (m_radioAllActions->isChecked()) {
            if (actionIndex == 1) actions = QStringLiteral("[is not in list] [<all actions>]");
        } else if (m_radioAllChangeActions->isChecked()) {
            // Outside the coverage form the change actions leave other events to pass.
            if (m_bCodeReviewCoverage && actionIndex == 1)
                actions = QStringLiteral("[is not in list] [<all change actions>]");
        } else if (m_radioSelectedActions->isChecked()) {
            actions = ListRestriction(m_comboActionIsIsNot, m_listActions);
        }
    }
    if (users.isEmpty() && actions.isEmpty()) {
        QDialog::accept();
        return;
    }
    // QDialog::accept is not called on this path, so the dialog stays open with the choices
    // intact.
    RefuseRestriction(!users.isEmpty()
                          ? QStringLiteral("No events can pass the selected user restriction, \"%1\".\nPlease modify "
                                           "the user selection so at least one user is included.")
                                .arg(users)
                          : QStringLiteral("No events can pass the selected action restriction, \"%1\".\nPlease "
                                           "modify the action selection so at least one event is included.")
                                .arg(actions));
}
