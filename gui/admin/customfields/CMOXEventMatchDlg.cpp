/*
 * Implements the dialogs that edit one match rule each, for events, file labels, tracker item
 * numbers and external issue ids, plus the picker of existing labels that the file label dialog
 * opens. The rule dialogs share a pattern: the constructor builds the widgets, SetDataFromRule
 * shows a rule, accept checks the input and GetDataIntoRule writes the widgets back, starting with
 * WriteHeader. Combo positions carry the meaning: in the two-way combos position 0 is the positive
 * form and is stored as 1. Slots adjust dependent widgets when a combo, check box or radio button
 * changes, so the order in which SetDataFromRule sets things matters.
 */
#include "gui/admin/customfields/CMOXEventMatchDlg.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CustomFieldMatch", text); }

// Position of the regular expression entry in gslistComboTextComparator. The three dialogs with a
// text pattern compare their combo with it, so it has to follow any reordering of that list.
constexpr int kRegularExpressionIndex = 1;

// False (the user told) when the text is not a valid regular expression.
bool CheckExpression(QWidget* dialog, const QString& text) {
    // The expression is built just to test its syntax and is then dropped. Case sensitivity has no
    // bearing on whether it is valid.
    const QRegExp expression(text, Qt::CaseSensitive);
    if (expression.isValid()) return true;
    VRMessageBox(CZQStringFromQString(Tr("Invalid regular expression: ") + expression.errorString() + "."), dialog,
                 QMessageBox::Warning);
    return false;
}

QPushButton* SmallButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setMinimumSize(80, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    SetQtMacSizeFix(button);
    return button;
}

}  // namespace

// ---------------------------------------------------------------- events

CMOXEventMatchDlg::CMOXEventMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                     bool firstFlag)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldEventMatchDlg) {
    m_comboComparator = new QComboBox(this);
    // The "in list" wording goes with "Selected events", which is ticked below. Both happen before
    // the signals are connected, so no slot brings the two into line here.
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboIsIsNotInList);
    auto* group = new QGroupBox(this);
    m_radioAll = new QRadioButton(Tr("All events"), group);
    m_radioSelected = new QRadioButton(Tr("Selected events"), group);
    m_radioSelected->setChecked(true);
    m_listEvents = new QListWidget(group);
    m_listEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FillListWithCheckableEventTypes(m_listEvents);
    m_buttonSelectAll = SmallButton(Tr("Select All"), group);
    m_buttonSelectNone = SmallButton(Tr("Select None"), group);
    m_checkSearchComments = new QCheckBox(Tr("Search comments"), this);
    m_labelComment = new QLabel(Tr("Event comment"), this);
    m_comboDoes = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboDoes, gslistComboDoesDoesNot);
    m_comboMatchKind = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboMatchKind, gslistComboTextComparator);
    m_editComment = new QLineEdit(this);
    m_checkMatchCase = new QCheckBox(Tr("Match case"), this);

    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* top = MOXMatchDialogRow();
    top->addWidget(m_labelField);
    top->addWidget(m_comboComparator);
    // The expanding spacer takes up the spare width, so the combo stays next to its label.
    top->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(top);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_radioAll, 0, 0, 1, 3);
    grid->addWidget(m_radioSelected, 1, 0, 1, 3);
    grid->addWidget(m_listEvents, 2, 0, 1, 3);
    grid->addWidget(m_buttonSelectAll, 3, 0);
    grid->addWidget(m_buttonSelectNone, 3, 1);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);
    outer->addWidget(group);
    outer->addWidget(m_checkSearchComments);
    QHBoxLayout* comment = MOXMatchDialogRow();
    comment->addSpacing(20);
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelComment, m_comboDoes, m_comboMatchKind, m_editComment})
        comment->addWidget(w);
    outer->addLayout(comment);
    QHBoxLayout* matchCase = MOXMatchDialogRow();
    matchCase->addSpacing(20);
    matchCase->addWidget(m_checkMatchCase);
    outer->addLayout(matchCase);
    outer->addLayout(m_layoutButtons);

    // One click on a radio button emits toggled twice, once for the button going off and once for
    // the one going on. The slots ignore the call that carries false.
    connect(m_radioAll, &QRadioButton::toggled, this, &CMOXEventMatchDlg::slotAllEventsToggled);
    connect(m_radioSelected, &QRadioButton::toggled, this, &CMOXEventMatchDlg::slotSelectedEventsToggled);
    connect(m_buttonSelectAll, &QPushButton::clicked, this, &CMOXEventMatchDlg::slotSelectAll);
    connect(m_buttonSelectNone, &QPushButton::clicked, this, &CMOXEventMatchDlg::slotSelectNone);
    connect(m_checkSearchComments, &QCheckBox::toggled, this, &CMOXEventMatchDlg::slotSearchCommentsToggled);
    connect(m_comboMatchKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEventMatchDlg::slotComparatorComboChanged);
    // Called by hand because the box starts unticked and so emits no signal; without it the
    // comment row would start out enabled.
    slotSearchCommentsToggled(false);
}

// Disables the rows one by one through their flags and not the list widget itself, so the greyed
// list can still be scrolled.
void CMOXEventMatchDlg::SetListEnabled(bool enabled) {
    for (int i = 0; i < m_listEvents->count(); ++i)
        m_listEvents->item(i)->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                : Qt::ItemIsUserCheckable);
    m_buttonSelectAll->setEnabled(enabled);
    m_buttonSelectNone->setEnabled(enabled);
}

// Swaps the wording of the comparator but keeps the chosen position, so "is" stays "is" and the
// negative form stays negative. An unset index of -1 becomes 0, and the upper clamp covers a list
// with fewer entries than the old one.
void CMOXEventMatchDlg::RefillComparator(bool inList) {
    const int index = std::max(0, m_comboComparator->currentIndex());
    PopulateQtComboBoxFromCharStringList(m_comboComparator, inList ? gslistComboIsIsNotInList : gslistComboIsIsNot);
    m_comboComparator->setCurrentIndex(std::min(index, m_comboComparator->count() - 1));
}

void CMOXEventMatchDlg::slotAllEventsToggled(bool bToggled) {
    if (!bToggled) return;
    SetListEnabled(false);
    RefillComparator(false);
    // Ticks the rows so the greyed list agrees with "All events". The ticks remain when the user
    // goes back to "Selected events", which then starts from the full set.
    for (int i = 0; i < m_listEvents->count(); ++i) m_listEvents->item(i)->setCheckState(Qt::Checked);
}

void CMOXEventMatchDlg::slotSelectedEventsToggled(bool bToggled) {
    if (!bToggled) return;
    SetListEnabled(true);
    RefillComparator(true);
}

void CMOXEventMatchDlg::slotSelectAll() {
    for (int i = 0; i < m_listEvents->count(); ++i) m_listEvents->item(i)->setCheckState(Qt::Checked);
}

void CMOXEventMatchDlg::slotSelectNone() {
    for (int i = 0; i < m_listEvents->count(); ++i) m_listEvents->item(i)->setCheckState(Qt::Unchecked);
}

void CMOXEventMatchDlg::slotSearchCommentsToggled(bool bSearch) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelComment, m_comboDoes, m_comboMatchKind, m_editComment})
        w->setEnabled(bSearch);
    m_checkMatchCase->setEnabled(bSearch);
}

void CMOXEventMatchDlg::slotComparatorComboChanged() {
    const bool expression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex;
    // Match case is not offered with a regular expression, so the tick is taken away along with
    // the choice and the rule does not carry a setting the user can no longer change.
    if (expression) m_checkMatchCase->setChecked(false);
    m_checkMatchCase->setEnabled(!expression);
}

void CMOXEventMatchDlg::SetDataFromRule(const CMOXEventMatchRule& rule) {
    // May be set before the radio buttons: RefillComparator keeps the position when their slots
    // exchange the texts.
    m_comboComparator->setCurrentIndex(rule.m_inList ? 0 : 1);
    if (rule.m_allEvents) {
        m_radioAll->setChecked(true);
    } else {
        m_radioSelected->setChecked(true);
        // Earlier ticks go first, so that just the event types of the rule end up ticked.
        for (int i = 0; i < m_listEvents->count(); ++i) m_listEvents->item(i)->setCheckState(Qt::Unchecked);
        for (uint32_t at = 1; at <= rule.m_eventTypes.GetCount(); ++at) {
            const int32_t type = static_cast<int32_t>(rule.m_eventTypes.GetUInt32At(at));
            const int32_t* end = sgFilterEventTypes + kFilterEventTypeCount;
            // The position in sgFilterEventTypes doubles as the row number. This holds as long as
            // FillListWithCheckableEventTypes adds one row per table entry in table order, and
            // GetDataIntoRule depends on it as well.
            const int32_t* found = std::find(sgFilterEventTypes, end, type);
            if (found != end) {
                m_listEvents->item(static_cast<int>(found - sgFilterEventTypes))->setCheckState(Qt::Checked);
                continue;
            }
            // An event type this list does not offer stays, ticked.
            const QString text = QStringLiteral("<id: %1>").arg(type);
            if (!m_listEvents->findItems(text, Qt::MatchExactly).isEmpty()) continue;
            auto* item = new QListWidgetItem(text, m_listEvents);
            // A row added here has no entry in sgFilterEventTypes, so it carries the type number
            // itself for GetDataIntoRule to read.
            item->setData(Qt::UserRole, type);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Checked);
        }
    }
    m_comboDoes->setCurrentIndex(rule.m_commentDoes ? 0 : 1);
    // Each box's own signal enables the comment row and "Match case" when
    // the rule changes it.
    m_checkSearchComments->setChecked(rule.m_searchComments != 0);
    m_comboMatchKind->setCurrentIndex(rule.m_regularExpression ? kRegularExpressionIndex : 0);
    SetShownTextField(m_editComment, rule.m_commentPattern);
    // Comes after the match kind, whose slot clears this box when it switches to a regular
    // expression and would otherwise wipe the rule's value.
    m_checkMatchCase->setChecked(rule.m_matchCase != 0);
}

void CMOXEventMatchDlg::GetDataIntoRule(CMOXEventMatchRule& rule, CMOXRule::RuleTypeCategory category,
                                        uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_inList = m_comboComparator->currentIndex() == 0 ? 1 : 0;
    rule.m_allEvents = m_radioAll->isChecked() ? 1 : 0;
    // The rule may be one that already holds types; without clearing, unticked ones would survive.
    rule.m_eventTypes.Clear();
    for (int i = 0; i < m_listEvents->count(); ++i) {
        const QListWidgetItem* item = m_listEvents->item(i);
        if (item->checkState() != Qt::Checked) continue;
        // Rows below kFilterEventTypeCount take their type from the table by position, later ones
        // from their user data. A row "<id: 900>" added by SetDataFromRule thus gives 900 back.
        const uint32_t type = static_cast<uint32_t>(i < kFilterEventTypeCount ? sgFilterEventTypes[i]
                                                                              : item->data(Qt::UserRole).toInt());
        rule.m_eventTypes.AddItemIfUnique(&type);
    }
    rule.m_commentDoes = m_comboDoes->currentIndex() == 0 ? 1 : 0;
    rule.m_searchComments = m_checkSearchComments->isChecked() ? 1 : 0;
    rule.m_regularExpression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex ? 1 : 0;
    rule.m_commentPattern = ShownFieldValue(m_editComment);
    rule.m_matchCase = m_checkMatchCase->isChecked() ? 1 : 0;
}

void CMOXEventMatchDlg::accept() {
    // The pattern is checked just when it will be used, so a broken expression left behind an
    // unticked "Search comments" does not block OK. Returning without QDialog::accept keeps the
    // dialog open.
    if (m_checkSearchComments->isChecked() && m_comboMatchKind->currentIndex() == kRegularExpressionIndex &&
        !CheckExpression(this, ToQString(ShownFieldValue(m_editComment))))
        return;
    QDialog::accept();
}

// ---------------------------------------------------------------- labels

CMOXFileLabelMatchDlg::CMOXFileLabelMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                             const QPixmap* icon, bool firstFlag)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldFileLabelMatchDlg) {
    m_comboDoes = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboDoes, gslistComboDoesDoesNot);
    m_comboMatchKind = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboMatchKind, gslistComboTextComparator);
    m_editPattern = new QLineEdit(this);
    m_editPattern->setMinimumWidth(150);
    m_buttonBrowse = SmallButton(Tr("Browse"), this);
    m_checkMatchCase = new QCheckBox(Tr("Match case"), this);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* row = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboDoes, m_comboMatchKind, m_editPattern,
                                                      m_buttonBrowse})
        row->addWidget(w);
    outer->addLayout(row);
    outer->addWidget(m_checkMatchCase);
    outer->addLayout(m_layoutButtons);
    // Has to follow the layouts, since sizeHint is computed from them. The cap lets the dialog
    // grow in width but not in height.
    setMaximumHeight(sizeHint().height());
    connect(m_comboMatchKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXFileLabelMatchDlg::slotComparatorComboChanged);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXFileLabelMatchDlg::slotBrowseLabels);
}

// Same rule as in the event dialog: a regular expression clears and disables "Match case", any
// other kind enables it again.
void CMOXFileLabelMatchDlg::slotComparatorComboChanged() {
    const bool expression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex;
    if (expression) m_checkMatchCase->setChecked(false);
    m_checkMatchCase->setEnabled(!expression);
}

void CMOXFileLabelMatchDlg::SetDataFromRule(const CMOXLabelMatchRule& rule) {
    m_comboDoes->setCurrentIndex(rule.m_does ? 0 : 1);
    m_comboMatchKind->setCurrentIndex(rule.m_regularExpression ? kRegularExpressionIndex : 0);
    SetShownTextField(m_editPattern, rule.m_labelPattern);
    // Shows the beginning of a long pattern; after the text is set, the cursor would otherwise sit
    // at the end and scroll the start out of view.
    m_editPattern->setCursorPosition(0);
    // Last for the same reason as in the event dialog: the slot of the match kind may untick this
    // box.
    m_checkMatchCase->setChecked(rule.m_matchCase != 0);
}

void CMOXFileLabelMatchDlg::GetDataIntoRule(CMOXLabelMatchRule& rule, CMOXRule::RuleTypeCategory category,
                                            uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_does = m_comboDoes->currentIndex() == 0 ? 1 : 0;
    rule.m_regularExpression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex ? 1 : 0;
    rule.m_labelPattern = ShownFieldValue(m_editPattern);
    rule.m_matchCase = m_checkMatchCase->isChecked() ? 1 : 0;
}

void CMOXFileLabelMatchDlg::accept() {
    if (m_comboMatchKind->currentIndex() == kRegularExpressionIndex &&
        !CheckExpression(this, ToQString(ShownFieldValue(m_editPattern))))
        return;
    QDialog::accept();
}

void CMOXFileLabelMatchDlg::slotBrowseLabels() {
    CMOXBrowseExistingLabelsDlg picker(this, GetClientDoc());
    // m_mainline is the branch chosen on an earlier visit, so reopening the picker returns to it.
    // Until a label has been picked here it adds nothing, and the picker searches by label
    // instead.
    picker.PreSelectLabel(m_mainline, ShownFieldValue(m_editPattern));
    if (!picker.m_labelsFound) {
        VRMessageBox(CZQString("No labels were found."), this, QMessageBox::Warning);
        return;
    }
    if (picker.exec() != QDialog::Accepted) return;
    // The branch is remembered for the next visit only; GetDataIntoRule does not write it to the
    // rule.
    m_mainline = picker.m_chosenMainline;
    SetShownTextField(m_editPattern, picker.m_chosenLabel);
    m_editPattern->setCursorPosition(0);
}

// ---------------------------------------------------------------- label picker

CMOXBrowseExistingLabelsDlg::CMOXBrowseExistingLabelsDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_BrowseExistingLabelsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Tr("Browse Existing Labels"));
    setModal(true);
    setSizeGripEnabled(true);
    if (doc && doc->Comms()) {
        CZQStringList* mainlines = nullptr;
        CMOXEnhancedLabelListList* labels = nullptr;
        // The two lists run in parallel: the label list at a position belongs to the mainline at
        // the same position. This dialog takes ownership of both.
        doc->Comms()->GetEnhancedLabelListAcrossMainlines(mainlines, labels);
        m_mainlines.reset(mainlines);
        m_labels.reset(labels);
        // slotBrowseLabels reads this flag after construction and shows a warning in place of the
        // picker.
        if (m_mainlines && m_mainlines->GetCount() == 0) m_labelsFound = false;
    }
    m_comboMainlines = new QComboBox(this);
    m_comboLabels = new QComboBox(this);
    m_buttonOK = new QPushButton(Tr("OK"), this);
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* mainline = MOXMatchDialogRow();
    mainline->addWidget(new QLabel(Tr("Mainline branches:"), this));
    mainline->addWidget(m_comboMainlines);
    mainline->addStretch();
    outer->addLayout(mainline);
    QHBoxLayout* label = MOXMatchDialogRow();
    label->addWidget(new QLabel(Tr("Existing file labels:"), this));
    label->addWidget(m_comboLabels, 1);
    outer->addLayout(label);
    outer->addStretch();
    QHBoxLayout* buttons = MOXMatchDialogRow();
    buttons->addStretch();
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    outer->addLayout(buttons);
    setMinimumWidth(350);
    PopulateMainlines();
    // Filling the mainline combo happens before the signal is connected, so the labels of the
    // first mainline have to be loaded by hand.
    slotMainlineChanged(m_comboMainlines->currentIndex());
    connect(m_comboMainlines, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXBrowseExistingLabelsDlg::slotMainlineChanged);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXBrowseExistingLabelsDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // There is nothing here that gains from more height, so only the width can be changed. The
    // call needs the finished layout and the filled combos.
    setFixedHeight(sizeHint().height());
}

CMOXBrowseExistingLabelsDlg::~CMOXBrowseExistingLabelsDlg() {
    // Releases the contents explicitly while the outer list still exists; the owning member frees
    // that list after this body.
    if (m_labels) m_labels->EmptyListAndDeleteContents();
}

void CMOXBrowseExistingLabelsDlg::PopulateMainlines() {
    m_comboMainlines->clear();
    for (uint32_t i = 1; m_mainlines && i <= m_mainlines->GetCount(); ++i)
        if (const CZQString* name = m_mainlines->GetStringAt(i)) AddShownName(*m_comboMainlines, *name);
}

void CMOXBrowseExistingLabelsDlg::slotMainlineChanged(int index) {
    m_comboLabels->clear();
    if (index < 0 || !m_labels) return;
    // The combo counts from 0 and the label lists from 1, so row 2 reads list 3. The rows must
    // therefore keep the order of m_mainlines.
    const CMOXEnhancedLabelList* list = m_labels->FetchMOXLabelListAt(static_cast<uint32_t>(index) + 1);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = list->FetchMOXLabelAt(i);
        if (!label) continue;
        // A name already in the combo is not added again, so labels that share a name take one
        // row.
        if (FindShownName(*m_comboLabels, label->m_name) < 0) AddShownName(*m_comboLabels, label->m_name);
    }
}

// Call it after construction, when both combos are filled, and before exec. A mainline or label
// that is not found leaves the current choice as it is.
void CMOXBrowseExistingLabelsDlg::PreSelectLabel(const CZQString& mainline, const CZQString& label) {
    if (!mainline.IsEmpty()) {
        const int at = FindShownName(*m_comboMainlines, mainline);
        // Changing the index runs slotMainlineChanged at once, so the label combo already holds
        // this mainline's labels when the label is looked up at the end.
        if (at >= 0) m_comboMainlines->setCurrentIndex(at);
    } else {
        if (label.IsEmpty()) return;
        // The first mainline holding a label of exactly that name (letter
        // case included): another mainline's "release" is not "Release".
        const auto holds = [&label](const CMOXEnhancedLabelList& list) {
            for (uint32_t n = 1; n <= list.GetCount(); ++n) {
                const CMOXEnhancedLabel* held = list.FetchMOXLabelAt(n);
                // The lengths are compared first, which rules out names that merely begin alike
                // and keeps memcmp within both strings.
                if (held && held->m_name.GetLength() == label.GetLength() &&
                    std::memcmp(held->m_name.GetSafeStringPtr(), label.GetSafeStringPtr(), label.GetLength()) == 0)
                    return true;
            }
            return false;
        };
        for (uint32_t i = 1; m_labels && i <= static_cast<uint32_t>(m_comboMainlines->count()); ++i) {
            const CMOXEnhancedLabelList* list = m_labels->FetchMOXLabelListAt(i);
            if (list && holds(*list)) {
                // Converts the list position, counted from 1, to the combo's row. The first match
                // wins, even if later mainlines hold the same label.
                m_comboMainlines->setCurrentIndex(static_cast<int>(i) - 1);
                break;
            }
        }
    }
    const int at = FindShownName(*m_comboLabels, label);
    if (at >= 0) m_comboLabels->setCurrentIndex(at);
}

void CMOXBrowseExistingLabelsDlg::accept() {
    // Takes the raw names and not the displayed texts. The results live in members, so the caller
    // can read them after exec returns.
    m_chosenLabel = CurrentRawName(*m_comboLabels);
    m_chosenMainline = CurrentRawName(*m_comboMainlines);
    QDialog::accept();
}

// ---------------------------------------------------------------- tracker item numbers

CMOXZQItemNumberMatchDlg::CMOXZQItemNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                   const QPixmap* icon, bool firstFlag)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldZQItemNumberMatchDlg) {
    m_labelConnection = new QLabel(Tr("Pelcor ALM Connection: "), this);
    m_comboConnection = new QComboBox(this);
    m_comboIs = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboIs, gslistComboIsIsNot);
    m_comboComparator = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboEqualityComparatorPlusInList);
    // One validator serves both number fields, so a change of its type in
    // slotComparatorComboChanged applies to both.
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, 0);
    m_editValue = new QLineEdit(this);
    m_editEndValue = new QLineEdit(this);
    for (QLineEdit* edit : {m_editValue, m_editEndValue}) {
        edit->setMinimumWidth(100);
        edit->setValidator(m_validator);
    }
    m_labelAnd = new QLabel(Tr("and"), this);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* first = MOXMatchDialogRow();
    first->addWidget(m_labelConnection);
    first->addWidget(m_comboConnection, 1);
    outer->addLayout(first);
    QHBoxLayout* second = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboIs, m_comboComparator, m_editValue,
                                                      m_labelAnd, m_editEndValue})
        second->addWidget(w);
    outer->addLayout(second);
    outer->addLayout(m_layoutButtons);
    if (doc && doc->Comms()) {
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        const uint8_t status = doc->Comms()->FetchZQDatabaseConfigurationsData(connections);
        // SetConnections takes ownership on success. On failure a list may still have been
        // allocated and is freed here; deleting a null pointer does nothing.
        if (status == kCmdStatusOK)
            SetConnections(connections);
        else delete connections;
    }
    connect(m_comboComparator, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXZQItemNumberMatchDlg::slotComparatorComboChanged);
    // The signal was connected after the combo was filled, so the first call is made by hand; it
    // hides the second number unless the comparator needs it.
    slotComparatorComboChanged();
}

// The combo items hold plain pointers into m_connections, so they are dropped before that list is
// freed.
CMOXZQItemNumberMatchDlg::~CMOXZQItemNumberMatchDlg() { m_comboConnection->clear(); }

// Takes ownership of the list. The combo is cleared first because resetting m_connections frees
// the objects its items point to.
void CMOXZQItemNumberMatchDlg::SetConnections(CMOXZQDatabaseConfigurationList* connections) {
    m_comboConnection->clear();
    m_connections.reset(connections);
    FillComboWithZQConnections(m_comboConnection, m_connections.get());
}

void CMOXZQItemNumberMatchDlg::slotComparatorComboChanged() {
    const int comparator = m_comboComparator->currentIndex();
    m_labelAnd->setVisible(comparator == kBetween);
    m_editEndValue->setVisible(comparator == kBetween);
    // A list needs commas, which the unsigned integer type would refuse. The return skips the
    // check below, so a single number already typed stays as the start of the list.
    if (comparator == kInList) {
        m_validator->SetType(CVRLineEditValidator::TypeOnlyCustomChars);
        m_validator->SetCustomCharsToRestrict(CZQString("0123456789,"));
        return;
    }
    m_validator->SetType(CVRLineEditValidator::TypeUnsignedInteger);
    bool ok = false;
    // Text left over from a list is no single number: "4,7" fails to parse and is cleared, while
    // "47" is kept.
    m_editValue->text().toInt(&ok);
    if (!ok) m_editValue->clear();
}

// Returns a pointer that m_connections owns, or null when no connection is chosen; callers must
// not keep it beyond the next SetConnections.
const CMOXZQDatabaseConfiguration* CMOXZQItemNumberMatchDlg::GetDatabaseConfig() const {
    if (m_comboConnection->currentIndex() < 0) return nullptr;
    return static_cast<const CMOXZQDatabaseConfiguration*>(m_comboConnection->currentData().value<void*>());
}

// An empty field or text that is not a number gives 0, so the result does not tell such input from
// a typed 0.
uint32_t CMOXZQItemNumberMatchDlg::GetZQItemNumberValue() const {
    bool ok = false;
    const uint32_t value = m_editValue->text().toUInt(&ok, 10);
    return ok ? value : 0;
}

uint32_t CMOXZQItemNumberMatchDlg::GetZQItemNumberEndValue() const {
    bool ok = false;
    const uint32_t value = m_editEndValue->text().toUInt(&ok, 10);
    return ok ? value : 0;
}

void CMOXZQItemNumberMatchDlg::accept() {
    // Anything other than a list goes through unchecked here; for those comparators the validator
    // limits what can be typed.
    if (m_comboComparator->currentIndex() != kInList) {
        QDialog::accept();
        return;
    }
    const QString text = m_editValue->text();
    if (text.isEmpty()) {
        VRMessageBox(CZQString("List restriction cannot be empty."), this, QMessageBox::Warning);
        return;
    }
    // The validator allows digits and commas, so testing the first character is enough to refuse
    // input such as "," or ",5".
    if (!text.at(0).isDigit()) {
        VRMessageBox(CZQString("List must contain at least one numeric item."), this, QMessageBox::Warning);
        return;
    }
    bool changed = false;
    QStringList items;
    // Empty pieces are skipped, so "5,,7," yields 5 and 7. Each number goes through
    // EnsureStringIsLessThanINVALID, which reports whether it changed the text.
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        CZQString item = CZQStringFromQString(piece);
        if (EnsureStringIsLessThanINVALID(item)) changed = true;
        items << ToQString(item);
    }
    // The field is rewritten only if a number was changed; otherwise the text stays as typed,
    // doubled commas included.
    if (changed) m_editValue->setText(items.join(QLatin1Char(',')));
    QDialog::accept();
}

void CMOXZQItemNumberMatchDlg::GetDataIntoRule(CMOXZQItemNumberRule& rule, CMOXRule::RuleTypeCategory category,
                                               uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    const CMOXZQDatabaseConfiguration* connection = GetDatabaseConfig();
    // Without a chosen connection the header is all that gets written, and the other members of
    // the rule keep their values.
    if (!connection) return;
    rule.m_connection = *connection;
    rule.m_is = m_comboIs->currentIndex() == 0 ? 1 : 0;
    const int comparator = m_comboComparator->currentIndex();
    // The rule counts comparisons from 1 and the combo from 0, so the first entry is stored as 1.
    // SetDataFromRule subtracts the 1 again.
    rule.m_comparison = static_cast<int16_t>(comparator + 1);
    if (comparator == kInList) {
        rule.m_numbers.Clear();
        // The byte array needs a name of its own: constData points into it and has to stay valid
        // during the next call.
        const QByteArray text = m_editValue->text().toUtf8();
        rule.m_numbers.CopyUniqueListItemsFromStringUsingStrTokDelimsAndSort(text.constData(), ",");
        return;
    }
    uint32_t first = GetZQItemNumberValue();
    // For comparators with one number, m_secondNumber is left as it was; the comparison value
    // tells that it has no meaning.
    if (comparator != kBetween) {
        rule.m_firstNumber = first;
        return;
    }
    uint32_t second = GetZQItemNumberEndValue();
    // A range may be typed in either order: 10 and 4 are stored as 4 and 10, so the lower bound
    // comes first.
    if (static_cast<int32_t>(second) < static_cast<int32_t>(first)) std::swap(first, second);
    rule.m_firstNumber = first;
    rule.m_secondNumber = second;
}

void CMOXZQItemNumberMatchDlg::SetDataFromRule(const CMOXZQItemNumberRule& rule) {
    // Starts with no choice, so a rule whose connection is not offered shows an empty combo
    // instead of some other connection.
    m_comboConnection->setCurrentIndex(-1);
    for (int i = 0; i < m_comboConnection->count(); ++i) {
        const auto* connection =
            static_cast<const CMOXZQDatabaseConfiguration*>(m_comboConnection->itemData(i).value<void*>());
        // Both the record ID and the name must agree; a connection that has the same ID but
        // another name is not selected.
        if (connection && connection->GetDBRecordID() == rule.m_connection.GetDBRecordID() &&
            connection->GetConnectionName() == rule.m_connection.GetConnectionName()) {
            m_comboConnection->setCurrentIndex(i);
            break;
        }
    }
    m_comboIs->setCurrentIndex(rule.m_is ? 0 : 1);
    // Set before the number fields, because the slot changes the validator, shows or hides the
    // second field and may clear the first. A comparison outside 1 to 5 leaves the combo where it
    // was.
    if (rule.m_comparison >= 1 && rule.m_comparison <= 5) m_comboComparator->setCurrentIndex(rule.m_comparison - 1);
    if (rule.m_comparison == CMOXZQItemNumberRule::kInList) {
        CZQString list;
        rule.m_numbers.CopyListToCommaSepString(list, false, true);
        // setText is not filtered by the validator, so the comma-separated text is taken over
        // whole.
        m_editValue->setText(ToQString(list));
        return;
    }
    m_editValue->setText(QString::number(rule.m_firstNumber));
    if (rule.m_comparison == CMOXZQItemNumberRule::kBetween)
        m_editEndValue->setText(QString::number(rule.m_secondNumber));
}

// ---------------------------------------------------------------- external issue ids

CMOXExternalIssueIdMatchDlg::CMOXExternalIssueIdMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                         const QPixmap* icon, bool firstFlag)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag,
                              kMOXDialogType_CustomFieldExternalIssueIdMatchDlg) {
    m_comboConnection = new QComboBox(this);
    // Editable so that a rule can name a connection that is not among those fetched, or when no
    // list could be fetched at all.
    m_comboConnection->setEditable(true);
    m_comboDoes = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboDoes, gslistComboDoesDoesNot);
    m_comboMatchKind = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboMatchKind, gslistComboTextComparator);
    m_editPattern = new QLineEdit(this);
    m_editPattern->setMinimumWidth(150);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* first = MOXMatchDialogRow();
    first->addWidget(new QLabel(Tr("Connection: "), this));
    first->addWidget(m_comboConnection, 1);
    outer->addLayout(first);
    QHBoxLayout* second = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboDoes, m_comboMatchKind, m_editPattern})
        second->addWidget(w);
    outer->addLayout(second);
    outer->addLayout(m_layoutButtons);
    setMaximumHeight(sizeHint().height());
    if (doc && doc->Comms() && doc->ClientCache()) {
        CZQString user, password, error;
        doc->ClientCache()->GetExternalIssueUsername(user);
        doc->ClientCache()->GetExternalIssuePassword(password);
        CMOXExternalIssueConnectionList* connections = nullptr;
        const uint8_t status = doc->Comms()->GetExternalIssueConnectionList(user, password, connections, error);
        // Ownership is taken before the status is looked at, so a list returned together with a
        // failure is freed too. The combo is filled only on success.
        m_connections.reset(connections);
        if (status == kCmdStatusOK) PopulateConnectionCombobox();
    }
}

// Defined here because destroying the owned connection list needs its full type. No clearing is
// needed beforehand, as this dialog reads names and not pointers from its combo.
CMOXExternalIssueIdMatchDlg::~CMOXExternalIssueIdMatchDlg() = default;

void CMOXExternalIssueIdMatchDlg::PopulateConnectionCombobox() {
    for (uint32_t i = 1; m_connections && i <= m_connections->GetCount(); ++i)
        if (const CMOXExternalIssueConnection* connection = m_connections->FetchIssueConnectionAt(i))
            AddShownName(*m_comboConnection, connection->m_connectionName);
}

void CMOXExternalIssueIdMatchDlg::SetDataFromRule(const CMOXExternalAttachmentIdRule& rule) {
    m_comboDoes->setCurrentIndex(rule.m_does ? 0 : 1);
    m_comboMatchKind->setCurrentIndex(rule.m_regularExpression ? kRegularExpressionIndex : 0);
    const int listed = FindShownName(*m_comboConnection, rule.m_connectionName);
    if (listed >= 0) m_comboConnection->setCurrentIndex(listed);
    // Runs in both cases: after a listed entry was chosen, and for a name that is not in the list,
    // which would otherwise be missing from the field.
    SetShownField(m_comboConnection->lineEdit(), rule.m_connectionName);
    SetShownTextField(m_editPattern, rule.m_pattern);
}

void CMOXExternalIssueIdMatchDlg::GetDataIntoRule(CMOXExternalAttachmentIdRule& rule,
                                                  CMOXRule::RuleTypeCategory category, uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_does = m_comboDoes->currentIndex() == 0;
    rule.m_regularExpression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex;
    // A connection of the list, or the rule's own left as it showed, is
    // its own bytes; a typed name is taken as typed.
    const int listed = m_comboConnection->findText(m_comboConnection->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    rule.m_connectionName = listed >= 0 ? RawNameFromBytes(m_comboConnection->itemData(listed, kShownNameRawRole).toByteArray())
                                        : ShownFieldValue(m_comboConnection->lineEdit());
    rule.m_pattern = ShownFieldValue(m_editPattern);
}

// The pattern is tested just for a regular expression, and a failed test leaves the dialog open
// with the input intact. The connection name is not checked.
void CMOXExternalIssueIdMatchDlg::accept() {
    if (m_comboMatchKind->currentIndex() == kRegularExpressionIndex &&
        !CheckExpression(this, ToQString(ShownFieldValue(m_editPattern))))
        return;
    QDialog::accept();
}
