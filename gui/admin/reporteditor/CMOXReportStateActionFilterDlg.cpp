/*
 * Adds a signature-state condition to the shared user and date filter and moves all three between
 * the controls and a CMOXStateHistoryMatchRule. The constructor builds the form, fills the state
 * list and starts with all states chosen; SetDataFromRule then shows a rule, and GetDataIntoRule
 * writes the controls back into one. The two state radios drive the list through their toggled
 * slots, so its ticks and enabled look follow the chosen mode. On OK, accept closes the dialog
 * only if neither the user choice nor the state choice shuts out every event.
 */
#include "gui/admin/reporteditor/CMOXReportStateActionFilterDlg.h"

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
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXState.h"

CMOXReportStateActionFilterDlg::CMOXReportStateActionFilterDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXReportEventFilterDlg(doc, kDialogType, parent) {
    // BuildForm calls back into BuildStatesGroup, so the state controls exist only once it
    // returns; the tab order and everything below depend on that.
    BuildForm("ReportStateActionFilter", "Filter by action dialog", "Use this dialog to filter by action",
              [this]() { BuildStatesGroup(); });
    QWidget* order[] = {m_comboUserIsIsNot,  m_radioCurrentUser,     m_radioAllUsers,         m_radioSelectedUsers,
                        m_listUsers,         m_buttonSelectAllUsers, m_buttonSelectNoneUsers, m_comboStateIsIsNot,
                        m_radioAllESigStates, m_radioSelectedStates, m_listStates,           m_buttonSelectAllStates,
                        m_buttonSelectNoneStates, m_comboIsIsNot,    m_radioAllDates,         m_radioSelectedDates,
                        m_comboComparator,   m_dtStart,              m_dtEnd,                 m_comboSpecificDate,
                        m_radioSpecificDate, m_radioInTheLastDates,  m_comboLastNext,         m_editInTheLast,
                        m_comboInTheLast,    m_lineEditExample,      m_buttonOk,              m_buttonCancel};
    // Each call links one pair, so the loop starts at 1 and the array order becomes the keyboard
    // order. A new control has to be put into the array at its place in that order.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    InitializeUsersAndDates(Tr("Filter Signature Required States"), true);
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Without a document or cache the list stays empty and the dialog still opens.
    if (cache) {
        const std::shared_ptr<CMOXStateList> states = cache->GetStateList(nullptr);
        PopulateListWidgetWithESigStates(m_listStates, states.get());
    }
    // The flags leave out Qt::ItemIsSelectable, so a row can be ticked but not highlighted. The
    // explicit check state matters too: Qt draws no check box for an item that has none set.
    for (int i = 0; i < m_listStates->count(); ++i) {
        m_listStates->item(i)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        m_listStates->item(i)->setCheckState(Qt::Unchecked);
    }
    m_radioSelectedStates->setChecked(false);
    PopulateQtComboBoxFromCharStringList(m_comboStateIsIsNot, gslistComboIsIsNotInList);
    // Disabling blocks only the user's input: SetDataFromRule can still set the index, and
    // GetDataIntoRule reads it back.
    m_comboStateIsIsNot->setEnabled(false);
    connect(m_radioAllESigStates, &QRadioButton::toggled, this,
            &CMOXReportStateActionFilterDlg::slotAllESigStatesToggled);
    connect(m_radioSelectedStates, &QRadioButton::toggled, this,
            &CMOXReportStateActionFilterDlg::slotSelectedStatesToggled);
    // Comes after the connects and after the list is filled, because the toggled signal runs
    // slotAllESigStatesToggled, which greys the list and ticks the rows present at that moment.
    m_radioAllESigStates->setChecked(true);
    connect(m_buttonSelectAllStates, &QPushButton::clicked, this,
            &CMOXReportStateActionFilterDlg::slotSelectAllStates);
    connect(m_buttonSelectNoneStates, &QPushButton::clicked, this,
            &CMOXReportStateActionFilterDlg::slotSelectNoneStates);
}

void CMOXReportStateActionFilterDlg::BuildStatesGroup() {
    m_groupActions = new QGroupBox(Tr("Filter by States"), this);
    m_groupActions->setObjectName(QStringLiteral("m_groupActions"));
    m_groupActions->setAccessibleName(Tr("filter by actions groupbox"));
    m_groupActions->setAccessibleDescription(Tr("filter by actions"));
    auto* states = new QGridLayout(m_groupActions);
    m_labelStateIsIsNot = new QLabel(Tr("State"), m_groupActions);
    m_comboStateIsIsNot = MakeCombo(m_groupActions, "m_comboStateIsIsNot", "Action combo box ", "Select action ");
    m_comboStateIsIsNot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelStateIsIsNot->setBuddy(m_comboStateIsIsNot);
    states->addWidget(m_labelStateIsIsNot, 0, 0);
    states->addWidget(m_comboStateIsIsNot, 0, 1);
    m_radioAllESigStates = MakeRadio(m_groupActions, "m_radioAllESigStates", "All signature required states",
                                     "all change actions radio button", "all change actions");
    m_radioSelectedStates = MakeRadio(m_groupActions, "m_radioSelectedStates", "Selected states",
                                      "selected actions radio button", "selected actions");
    // Both radios end up as children of m_groupActions, where Qt makes them exclusive: checking
    // one unchecks the other, and both emit toggled.
    states->addWidget(m_radioAllESigStates, 1, 0, 1, 2);
    states->addWidget(m_radioSelectedStates, 2, 0, 1, 2);
    // The fixed 16-pixel spacer in column 0 indents the list beneath the radios, which span both
    // columns.
    states->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 3, 0);
    m_listStates = MakeList(m_groupActions, "m_listStates", nullptr, "Filters by action list");
    states->addWidget(m_listStates, 3, 1);
    auto* stateButtons = new QHBoxLayout();
    m_buttonSelectAllStates =
        MakeButton(m_groupActions, "m_buttonSelectAllStates", "&Select All", "select all push button", "select all");
    m_buttonSelectNoneStates = MakeButton(m_groupActions, "m_buttonSelectNoneStates", "Select &None",
                                          "select none push button", "select none");
    stateButtons->addWidget(m_buttonSelectAllStates);
    stateButtons->addWidget(m_buttonSelectNoneStates);
    states->addLayout(stateButtons, 4, 1);
}

// ---------------------------------------------------------------- states

void CMOXReportStateActionFilterDlg::SetStateListEnabled(bool enabled) {
    SetCheckListEnabled(m_listStates, m_buttonSelectAllStates, m_buttonSelectNoneStates, enabled);
}

// Ignores the signal for being unchecked, since the other radio's slot handles that change. The
// ticks set here survive a switch to selected states, so the user starts from a full list and
// removes rows.
void CMOXReportStateActionFilterDlg::slotAllESigStatesToggled(bool checked) {
    if (!checked) return;
    SetStateListEnabled(false);
    slotMirrorStateSelectionToList();
}

void CMOXReportStateActionFilterDlg::slotSelectedStatesToggled(bool checked) {
    if (checked) SetStateListEnabled(true);
}

// Tests the radio itself, so a call while selected states are chosen leaves the user's ticks
// alone.
void CMOXReportStateActionFilterDlg::slotMirrorStateSelectionToList() {
    if (m_radioAllESigStates->isChecked()) CheckAll(m_listStates, true);
}

void CMOXReportStateActionFilterDlg::slotSelectAllStates() { CheckAll(m_listStates, true); }
void CMOXReportStateActionFilterDlg::slotSelectNoneStates() { CheckAll(m_listStates, false); }

// ---------------------------------------------------------------- the rule

void CMOXReportStateActionFilterDlg::SetDataFromRule(const CMOXStateHistoryMatchRule* rule) {
    if (!rule) return;
    const CMOXRecordIDListRule& state = rule->m_stateRule;
    // Any nonzero modifier shows as index 1, so a stored 5 would be written back as 1.
    m_comboStateIsIsNot->setCurrentIndex(state.m_modifier != 0 ? 1 : 0);
    if (state.m_allItems) {
        m_radioAllESigStates->setChecked(true);
    } else {
        // Checking the radio enables the list but keeps its old ticks, so the loop sets every row,
        // unticking those not listed. With ids 7 and 9 in the rule, rows 5, 7 and 9 become off,
        // on, on.
        m_radioSelectedStates->setChecked(true);
        for (int i = 0; i < m_listStates->count(); ++i) {
            QListWidgetItem* item = m_listStates->item(i);
            const uint32_t id = item->data(Qt::UserRole).toUInt();
            bool listed = false;
            // Positions in m_ids count from 1, hence the inclusive upper bound.
            for (uint32_t k = 1; k <= state.m_ids.GetCount() && !listed; ++k) {
                uint32_t value = 0;
                if (state.m_ids.FetchItemAt(k, &value) && value == id) listed = true;
            }
            item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
        }
    }
    LoadUserAndDateRules(rule->m_userRule, rule->m_dateRule);
}

void CMOXReportStateActionFilterDlg::GetDataIntoRule(CMOXStateHistoryMatchRule* rule) {
    if (!rule) return;
    // Marks the rule modified on every call, even if the controls still hold the values that were
    // loaded.
    rule->SetModified(true);
    rule->m_fieldID = 0;
    rule->m_category = 0;
    CMOXRecordIDListRule& state = rule->m_stateRule;
    // The ids are rebuilt from the ticked rows, so old ones must go first. With all states chosen
    // the list stays empty and m_allItems alone carries the choice.
    state.m_ids.Clear();
    state.m_modifier = static_cast<int16_t>(m_comboStateIsIsNot->currentIndex());
    if (m_radioAllESigStates->isChecked()) {
        state.m_allItems = 1;
    } else {
        state.m_allItems = 0;
        for (int i = 0; i < m_listStates->count(); ++i) {
            if (m_listStates->item(i)->checkState() != Qt::Checked) continue;
            const uint32_t id = m_listStates->item(i)->data(Qt::UserRole).toUInt();
            // Keeps each id once: ticked rows with ids 4, 9 and 4 store 4 and 9.
            bool held = false;
            for (uint32_t k = 1; k <= state.m_ids.GetCount() && !held; ++k) {
                uint32_t value = 0;
                held = state.m_ids.FetchItemAt(k, &value) && value == id;
            }
            if (!held) state.m_ids.AddUInt32(id);
        }
    }
    StoreUserAndDateRules(rule->m_userRule, rule->m_dateRule);
}

void CMOXReportStateActionFilterDlg::accept() {
    QString restriction = UserRestriction();
    // Taken before restriction can be overwritten by the state check, because it later decides
    // which word the message uses. A user refusal comes first, and the states are then not
    // examined.
    const bool users = !restriction.isEmpty();
    if (!users && m_radioSelectedStates->isChecked()) restriction = ListRestriction(m_comboStateIsIsNot, m_listStates);
    if (restriction.isEmpty()) {
        QDialog::accept();
        return;
    }
    const QString kind = users ? QStringLiteral("user") : QStringLiteral("state");
    // The two-argument arg fills both places in one pass, so a "%1" inside the restriction text
    // stays as it is. QDialog::accept is not called on this path, which keeps the dialog open for
    // a correction.
    RefuseRestriction(QStringLiteral("No events can pass the selected %1 restriction, \"%2\".\nPlease modify the %1 "
                                     "selection so at least one %1 is included.")
                          .arg(kind, restriction));
}
