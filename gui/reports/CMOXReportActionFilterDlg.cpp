/*
 * Builds a modal dialog that edits a history match rule: which users, which actions and which
 * dates an event must have. Initialize creates the widgets, fills the lists and connects the
 * signals; from then on the radio buttons drive the rest, as their toggled slots enable controls,
 * tick list rows and refresh the example range. SetDataFromRule loads a rule through those same
 * radio buttons, so it depends on the connections being in place. accept only checks that the user
 * and action choices can let some event pass; writing the rule is the separate job of
 * GetDataIntoRule.
 */
#include "gui/reports/CMOXReportActionFilterDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/HistoryMatchRuleQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXUserDetail.h"


namespace {

// The fixed context lets the free helper functions and setupUi look up their texts in the same
// translation table.
QString Tr(const char* text) { return QCoreApplication::translate("ReportActionFilter", text); }

// Period combo index to the stored period code, and relative unit index
// (hours, days, weeks, months, years) to the stored unit, last and next.
constexpr int16_t kPeriodCodes[13] = {5, 0, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11, 12};
// Each next code is the last code plus 5, so the two sets (0 to 4 and 5 to 9) do not overlap and a
// stored unit alone also tells the direction. Weeks, at index 2, are 1 for last and 6 for next.
constexpr int16_t kLastUnits[5] = {4, 0, 1, 2, 3};
constexpr int16_t kNextUnits[5] = {9, 5, 6, 7, 8};

// The object name is an identifier and stays untranslated; the three other texts go through Tr.
// The parent owns the button, and radio buttons with the same parent exclude each other.
QRadioButton* Radio(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* radio = new QRadioButton(Tr(text), parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setAccessibleName(Tr(accessible));
    radio->setAccessibleDescription(Tr(description));
    return radio;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(accessible));
    button->setAccessibleDescription(Tr(description));
    return button;
}

// The description may be null, as it is for the last/next combo, and is then left unset.
QComboBox* Combo(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(Tr(accessible));
    if (description) combo->setAccessibleDescription(Tr(description));
    return combo;
}

// The accessible name may be null, as for the action list. Uniform row sizes let the view measure
// one row instead of all of them.
QListWidget* List(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    if (accessible) list->setAccessibleName(Tr(accessible));
    list->setAccessibleDescription(Tr(description));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformItemSizes(true);
    return list;
}

// Works on disabled rows too, since the item flags restrict the user and not the code. That is how
// a radio button can tick a list the user cannot change.
void CheckAll(QListWidget* list, bool checked) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Asking for Qt::Unchecked tells whether at least one row is left out. With two of three rows
// ticked the answer is true for both states; an empty list gives false for both.
bool AnyChecked(const QListWidget* list, Qt::CheckState state) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == state) return true;
    return false;
}

}  // namespace

// Only creates, names and arranges the widgets, all owned by their Qt parents. The combo boxes and
// lists stay empty and nothing is connected here; Initialize does both afterwards.
void Ui::ReportActionFilter::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("ReportActionFilter"));
    dialog->resize(466, 592);
    dialog->setSizeGripEnabled(true);
    dialog->setAccessibleName(Tr("Filter by action dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to filter by action"));
    auto* column = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout();
    // Users.
    m_groupUsers = new QGroupBox(Tr("Filter by Users"), dialog);
    m_groupUsers->setObjectName(QStringLiteral("m_groupUsers"));
    auto* users = new QGridLayout(m_groupUsers);
    m_labelUserIsIsNot = new QLabel(Tr("User"), m_groupUsers);
    m_comboUserIsIsNot = Combo(m_groupUsers, "m_comboUserIsIsNot", "User Is or Is not  combo box ",
                               "Select User is or Is not ");
    m_comboUserIsIsNot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelUserIsIsNot->setBuddy(m_comboUserIsIsNot);
    users->addWidget(m_labelUserIsIsNot, 0, 0);
    users->addWidget(m_comboUserIsIsNot, 0, 1);
    // The three user radio buttons share the group box as parent, which makes them one exclusive
    // set, independent of the action and date sets in their own boxes.
    m_radioCurrentUser = Radio(m_groupUsers, "m_radioCurrentUser", "Current user", "current user radio button",
                               "current user");
    m_radioAllUsers = Radio(m_groupUsers, "m_radioAllUsers", "All users", "all users radio button", "all users");
    m_radioSelectedUsers = Radio(m_groupUsers, "m_radioSelectedUsers", "Selected users",
                                 "selected users radio button", "selected users");
    users->addWidget(m_radioCurrentUser, 1, 0, 1, 2);
    users->addWidget(m_radioAllUsers, 2, 0, 1, 2);
    users->addWidget(m_radioSelectedUsers, 3, 0, 1, 2);
    // The fixed 16 pixel spacer in column 0 pushes the list in column 1 to the right, so it
    // appears indented below "Selected users". The radio buttons span both columns and stay at the
    // left edge.
    users->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 4, 0);
    m_listUsers = List(m_groupUsers, "m_listUsers", "filter by users list", "filter by users");
    users->addWidget(m_listUsers, 4, 1);
    auto* userButtons = new QHBoxLayout();
    // The shortcut letters are E and O here and S and N on the action buttons. All four buttons
    // are in one window, so a shared letter would make the shortcut ambiguous.
    m_buttonSelectAllUsers =
        Button(m_groupUsers, "m_buttonSelectAllUsers", "S&elect All", "select all push button", "select all");
    m_buttonSelectNoneUsers =
        Button(m_groupUsers, "m_buttonSelectNoneUsers", "Select N&one", "select none push button", "select none");
    userButtons->addWidget(m_buttonSelectAllUsers);
    userButtons->addWidget(m_buttonSelectNoneUsers);
    users->addLayout(userButtons, 5, 1);
    top->addWidget(m_groupUsers);
    // Actions.
    m_groupActions = new QGroupBox(Tr("Filter by Actions"), dialog);
    m_groupActions->setObjectName(QStringLiteral("m_groupActions"));
    m_groupActions->setAccessibleName(Tr("filter by actions groupbox"));
    m_groupActions->setAccessibleDescription(Tr("filter by actions"));
    auto* actions = new QGridLayout(m_groupActions);
    m_labelActionIsIsNot = new QLabel(Tr("Action"), m_groupActions);
    m_comboActionIsIsNot = Combo(m_groupActions, "m_comboActionIsIsNot", "Action combo box ", "Select action ");
    m_comboActionIsIsNot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelActionIsIsNot->setBuddy(m_comboActionIsIsNot);
    actions->addWidget(m_labelActionIsIsNot, 0, 0);
    actions->addWidget(m_comboActionIsIsNot, 0, 1);
    m_radioAllChangeActions = Radio(m_groupActions, "m_radioAllChangeActions", "All change actions",
                                    "all change actions radio button", "all change actions");
    m_radioAllActions =
        Radio(m_groupActions, "m_radioAllActions", "All actions", "all actions radio button", "all actions");
    m_radioSelectedActions = Radio(m_groupActions, "m_radioSelectedActions", "Selected actions",
                                   "selected actions radio button", "selected actions");
    actions->addWidget(m_radioAllChangeActions, 1, 0, 1, 2);
    actions->addWidget(m_radioAllActions, 2, 0, 1, 2);
    actions->addWidget(m_radioSelectedActions, 3, 0, 1, 2);
    actions->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 4, 0);
    m_listActions = List(m_groupActions, "m_listActions", nullptr, "Filters by action list");
    actions->addWidget(m_listActions, 4, 1);
    auto* actionButtons = new QHBoxLayout();
    m_buttonSelectAllActions =
        Button(m_groupActions, "m_buttonSelectAllActions", "&Select All", "select all push button", "select all");
    m_buttonSelectNoneActions = Button(m_groupActions, "m_buttonSelectNoneActions", "Select &None",
                                       "select none push button", "select none");
    actionButtons->addWidget(m_buttonSelectAllActions);
    actionButtons->addWidget(m_buttonSelectNoneActions);
    actions->addLayout(actionButtons, 5, 1);
    top->addWidget(m_groupActions);
    column->addLayout(top);
    // Dates.
    m_groupDates = new QGroupBox(Tr("Filter by Dates"), dialog);
    m_groupDates->setObjectName(QStringLiteral("m_groupDates"));
    m_groupDates->setAccessibleName(Tr("filter by dates groupbox"));
    m_groupDates->setAccessibleDescription(Tr("filter by dates groupbox"));
    auto* dates = new QGridLayout(m_groupDates);
    m_labelDateOfEvent = new QLabel(Tr("&Date of event"), m_groupDates);
    m_comboIsIsNot = Combo(m_groupDates, "m_comboIsIsNot", "Date of event combo box", "Select date of event");
    // The buddy makes the label's shortcut, the D marked by "&", move the focus to this combo box.
    m_labelDateOfEvent->setBuddy(m_comboIsIsNot);
    dates->addWidget(m_labelDateOfEvent, 0, 0);
    dates->addWidget(m_comboIsIsNot, 0, 1);
    m_radioAllDates = Radio(m_groupDates, "m_radioAllDates", "&all dates", "all dates radio button", "all dates");
    dates->addWidget(m_radioAllDates, 1, 0, 1, 2);
    auto* compared = new QHBoxLayout();
    // The text is empty because the combo box and date fields beside it say what is chosen; the
    // accessible name still describes it to a screen reader. Its parent is the group box and not
    // the row layout, so all four date radio buttons exclude each other although they sit in
    // different rows.
    m_radioSelectedDates =
        Radio(m_groupDates, "m_radioSelectedDates", "", "Selected dates radio button", "Selected dates ");
    m_comboComparator =
        Combo(m_groupDates, "m_comboComparator", "date comparator combo box", "select date comparator");
    m_dtStart = new QDateTimeEdit(m_groupDates);
    m_dtStart->setObjectName(QStringLiteral("m_dtStart"));
    m_dtStart->setAccessibleName(Tr("Date Start time edit"));
    m_dtStart->setAccessibleDescription(Tr("Date start"));
    m_labelThrough = new QLabel(Tr("and"), m_groupDates);
    m_dtEnd = new QDateTimeEdit(m_groupDates);
    m_dtEnd->setObjectName(QStringLiteral("m_dtEnd"));
    m_dtEnd->setAccessibleName(Tr("Date End time edit "));
    m_dtEnd->setAccessibleDescription(Tr("Date End"));
    // The list type is spelled out because the pointers have different classes, from which the
    // loop could not deduce a common element type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioSelectedDates, m_comboComparator, m_dtStart,
                                                      m_labelThrough, m_dtEnd})
        compared->addWidget(w);
    compared->addStretch();
    dates->addLayout(compared, 2, 0, 1, 2);
    auto* period = new QHBoxLayout();
    m_radioSpecificDate =
        Radio(m_groupDates, "m_radioSpecificDate", "", "Specific date radio button", "Specific date");
    m_comboSpecificDate =
        Combo(m_groupDates, "m_comboSpecificDate", "specific date combo box", "Select specific date");
    period->addWidget(m_radioSpecificDate);
    period->addWidget(m_comboSpecificDate);
    period->addStretch();
    dates->addLayout(period, 3, 0, 1, 2);
    auto* relative = new QHBoxLayout();
    m_radioInTheLastDates =
        Radio(m_groupDates, "m_radioInTheLastDates", "&in the", "in the last radio button", "in the last");
    m_comboLastNext = Combo(m_groupDates, "m_comboLastNext", "in the last next combo box", nullptr);
    m_editInTheLast = new QLineEdit(m_groupDates);
    m_editInTheLast->setObjectName(QStringLiteral("m_editInTheLast"));
    m_editInTheLast->setAccessibleName(Tr("in the last editable text"));
    m_editInTheLast->setAccessibleDescription(Tr("Enter in the last"));
    m_comboInTheLast = Combo(m_groupDates, "m_comboInTheLast", "in the last combo box", "Select in the last");
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioInTheLastDates, m_comboLastNext, m_editInTheLast,
                                                      m_comboInTheLast})
        relative->addWidget(w);
    relative->addStretch();
    dates->addLayout(relative, 4, 0, 1, 2);
    m_lineExampleSeperator = new QFrame(m_groupDates);
    m_lineExampleSeperator->setObjectName(QStringLiteral("m_lineExampleSeperator"));
    m_lineExampleSeperator->setFrameShape(QFrame::HLine);
    m_lineExampleSeperator->setFrameShadow(QFrame::Sunken);
    dates->addWidget(m_lineExampleSeperator, 5, 0, 1, 2);
    m_labelExample = new QLabel(Tr("Example:"), m_groupDates);
    m_lineEditExample = new QLineEdit(m_groupDates);
    m_lineEditExample->setObjectName(QStringLiteral("m_lineEditExample"));
    m_lineEditExample->setAccessibleName(Tr("example non editable text"));
    m_lineEditExample->setAccessibleDescription(Tr("example dates"));
    // Disabled because the field only displays the computed range.
    m_lineEditExample->setEnabled(false);
    dates->addWidget(m_labelExample, 6, 0);
    dates->addWidget(m_lineEditExample, 6, 1);
    column->addWidget(m_groupDates);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_buttonOk = Button(dialog, "m_buttonOk", "OK", "ok push button", "Save changes to filter by action ");
    // Makes Enter press OK, which leads to the check in accept.
    m_buttonOk->setDefault(true);
    m_buttonCancel =
        Button(dialog, "m_buttonCancel", "Cancel", "cancel push button", "cancel changes to filter by action");
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    column->addLayout(buttons);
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
    // Links each widget to the one before it, so the 29 entries take 28 calls. A widget added to
    // the dialog needs its place in the array, or it falls outside this chain.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The validator gets no Qt parent because the dialog's own member holds it. The coverage flag is
// set before the body runs, which matters because Initialize reads it.
CMOXReportActionFilterDlg::CMOXReportActionFilterDlg(CMOXClientDoc* doc, QWidget* parent, bool codeReviewCoverage)
    : CMOXDialog(doc, static_cast<MOXDialogType>(kDialogType), parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_validatorInTheLast(new CVRLineEditValidator(nullptr, CVRLineEditValidator::TypeUnsignedInteger, 10)),
      m_bCodeReviewCoverage(codeReviewCoverage) {
    Initialize();
    m_listUsers->setUniformItemSizes(true);
    m_listActions->setUniformItemSizes(true);
}

CMOXReportActionFilterDlg::~CMOXReportActionFilterDlg() {
    // The validator member is destroyed right after this body, while the line edit lives until the
    // base class deletes its children. Detaching it first leaves the edit without a pointer to a
    // deleted object.
    if (m_editInTheLast) m_editInTheLast->setValidator(nullptr);
}

// The order matters: rows are added first, then the signals are connected, and only then are the
// default radio buttons checked, so that their slots run and act on full lists.
void CMOXReportActionFilterDlg::Initialize() {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Filter By Action"));
    m_editInTheLast->setValidator(m_validatorInTheLast.get());
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Without a document, a cache or a summary list the user list stays empty and the dialog still
    // opens. Users marked for deletion get no row.
    if (cache)
        if (const auto users = cache->GetUserSummaryList(nullptr, true))
            for (const CMOXUserDetail* user : *users)
                if (user && !user->IsMarkedForDeletion()) m_listUsers->addItem(ToQString(user->m_userName));
    // Later code reads each row's event type back from Qt::UserRole, so the rows must carry it
    // there.
    PopulateListWidgetWithReportableEvents(m_listActions, doc ? doc->GetFieldDisplayNameList() : nullptr,
                                           m_bCodeReviewCoverage);
    for (QListWidget* list : {m_listUsers, m_listActions})
        for (int i = 0; i < list->count(); ++i) {
            // Leaving out Qt::ItemIsSelectable means a row can be ticked but not highlighted.
            // Giving it a check state is what makes the check box appear.
            list->item(i)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            list->item(i)->setCheckState(Qt::Unchecked);
        }
    m_radioCurrentUser->setChecked(false);
    m_radioSelectedUsers->setChecked(false);
    connect(m_radioCurrentUser, &QRadioButton::toggled, this, &CMOXReportActionFilterDlg::slotCurrentUserToggled);
    connect(m_radioAllUsers, &QRadioButton::toggled, this, &CMOXReportActionFilterDlg::slotAllUsersToggled);
    connect(m_radioSelectedUsers, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotSelectedUsersToggled);
    // Checked after the connections, so slotAllUsersToggled runs now: it locks the list, gives the
    // user combo box its first entries and ticks every user.
    m_radioAllUsers->setChecked(true);
    m_radioAllActions->setChecked(false);
    m_radioSelectedActions->setChecked(false);
    PopulateQtComboBoxFromCharStringList(m_comboActionIsIsNot, gslistComboIsIsNotInList);
    connect(m_radioAllChangeActions, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotAllChangeActionsToggled);
    connect(m_radioAllActions, &QRadioButton::toggled, this, &CMOXReportActionFilterDlg::slotAllActionsToggled);
    connect(m_radioSelectedActions, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotSelectedActionsToggled);
    // Runs slotAllChangeActionsToggled in the same way, which locks the action list and ticks just
    // the change actions.
    m_radioAllChangeActions->setChecked(true);
    if (m_bCodeReviewCoverage) m_radioAllActions->hide();
    PopulateQtComboBoxFromCharStringList(m_comboIsIsNot, gslistComboIsIsNot);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboDateTimeEqualityComparator);
    PopulateQtComboBoxFromCharStringList(m_comboSpecificDate, gslistComboSpecificTimes);
    PopulateQtComboBoxFromCharStringList(m_comboLastNext, gsListComboLastNext);
    PopulateQtComboBoxFromCharStringList(m_comboInTheLast, gslistComboInTheLast);
    // Done before the combo boxes are connected, so setting the first entries does not compute an
    // example range.
    for (QComboBox* combo : {m_comboIsIsNot, m_comboComparator, m_comboSpecificDate, m_comboLastNext, m_comboInTheLast})
        combo->setCurrentIndex(0);
    m_radioSelectedDates->setChecked(false);
    m_radioSpecificDate->setChecked(false);
    m_radioInTheLastDates->setChecked(false);
    connect(m_radioAllDates, &QRadioButton::toggled, this, &CMOXReportActionFilterDlg::slotAllDatesToggled);
    connect(m_radioSelectedDates, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotSelectedDatesToggled);
    connect(m_radioSpecificDate, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotSpecificDateToggled);
    connect(m_radioInTheLastDates, &QRadioButton::toggled, this,
            &CMOXReportActionFilterDlg::slotInTheLastDatesToggled);
    for (QComboBox* combo : {m_comboSpecificDate, m_comboLastNext, m_comboInTheLast})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXReportActionFilterDlg::slotTimeOrLastChange);
    // textEdited reports typing only, not setText, so code that sets the count has to refresh the
    // example itself.
    connect(m_editInTheLast, &QLineEdit::textEdited, this, &CMOXReportActionFilterDlg::slotTimeOrLastChange);
    m_radioAllDates->setChecked(true);
    slotAllDatesToggled(true);
    m_lineExampleSeperator->hide();
    m_labelExample->hide();
    m_lineEditExample->hide();
    // Index 3 is the one comparison that needs a second date. The comparator is not connected yet
    // at this point, so the starting state is set by hand.
    m_labelThrough->setVisible(m_comboComparator->currentIndex() == 3);
    m_dtEnd->setVisible(m_comboComparator->currentIndex() == 3);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonSelectAllUsers, &QPushButton::clicked, this, &CMOXReportActionFilterDlg::slotSelectAllUsers);
    connect(m_buttonSelectNoneUsers, &QPushButton::clicked, this,
            &CMOXReportActionFilterDlg::slotSelectNoneUsers);
    connect(m_buttonSelectAllActions, &QPushButton::clicked, this,
            &CMOXReportActionFilterDlg::slotSelectAllActions);
    connect(m_buttonSelectNoneActions, &QPushButton::clicked, this,
            &CMOXReportActionFilterDlg::slotSelectNoneActions);
    connect(m_comboComparator, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXReportActionFilterDlg::slotComparatorIndexChanged);
    // OK goes through the check in accept and may leave the dialog open; Cancel closes it
    // unchecked.
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXReportActionFilterDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------- users and actions

void CMOXReportActionFilterDlg::RefillUserCombo(const char* const* items) {
    // Keeps the is / is not choice by position while the wording changes. On the first fill the
    // index is -1, and the combo box starts at 0; later an index of 1 stays 1 as long as the new
    // list has a second entry.
    const int previous = m_comboUserIsIsNot->currentIndex();
    PopulateQtComboBoxFromCharStringList(m_comboUserIsIsNot, items);
    m_comboUserIsIsNot->setCurrentIndex(previous >= 0 && previous < m_comboUserIsIsNot->count() ? previous : 0);
}

void CMOXReportActionFilterDlg::SetUserListEnabled(bool enabled) {
    // Disables the rows one by one and not the list widget, so the user can still scroll through
    // the ticks the radio button made. The rows stay checkable in both states.
    for (int i = 0; i < m_listUsers->count(); ++i)
        m_listUsers->item(i)->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
    m_buttonSelectAllUsers->setEnabled(enabled);
    m_buttonSelectNoneUsers->setEnabled(enabled);
}

void CMOXReportActionFilterDlg::SetActionListEnabled(bool enabled) {
    // Same approach as for the users: the rows are locked, the list itself still scrolls.
    for (int i = 0; i < m_listActions->count(); ++i)
        m_listActions->item(i)->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                                 : Qt::ItemIsUserCheckable);
    m_buttonSelectAllActions->setEnabled(enabled);
    m_buttonSelectNoneActions->setEnabled(enabled);
}

void CMOXReportActionFilterDlg::slotCurrentUserToggled(bool checked) {
    // Switching radio buttons emits toggled twice, false from the old one and true from the new
    // one. Acting on true alone gives one update per switch.
    if (!checked) return;
    SetUserListEnabled(false);
    RefillUserCombo(gslistComboIsIsNot);
    // The button is already checked when toggled is emitted, so the mirroring sees the new choice.
    slotMirrorUserSelectionToList();
}

void CMOXReportActionFilterDlg::slotAllUsersToggled(bool checked) {
    if (!checked) return;
    SetUserListEnabled(false);
    RefillUserCombo(gslistComboIsIsNotInList);
    slotMirrorUserSelectionToList();
}

void CMOXReportActionFilterDlg::slotSelectedUsersToggled(bool checked) {
    if (!checked) return;
    // The ticks are deliberately not touched: the user starts from those of the previous mode,
    // every name after "All users" or just the own name after "Current user".
    SetUserListEnabled(true);
    RefillUserCombo(gslistComboIsIsNotInList);
}

// Makes the ticks show what the chosen radio button means. With "Selected users" it does nothing,
// so the user's own ticks survive.
void CMOXReportActionFilterDlg::slotMirrorUserSelectionToList() {
    if (m_radioCurrentUser->isChecked()) {
        CMOXClientDoc* doc = GetClientDoc();
        CMOXComms* comms = doc ? doc->Comms() : nullptr;
        const QString login = comms ? ToQString(comms->GetUserName()) : QString();
        for (int i = 0; i < m_listUsers->count(); ++i) {
            QListWidgetItem* item = m_listUsers->item(i);
            // The login is compared without regard to case, and an empty login, as when there is
            // no connection object, matches no row. Rows that do not match are unticked, which
            // removes the ticks of an earlier mode.
            const bool me = !login.isEmpty() && item->text().compare(login, Qt::CaseInsensitive) == 0;
            item->setCheckState(me ? Qt::Checked : Qt::Unchecked);
        }
    } else if (m_radioAllUsers->isChecked()) {
        CheckAll(m_listUsers, true);
    }
}

void CMOXReportActionFilterDlg::slotSelectAllUsers() { CheckAll(m_listUsers, true); }
void CMOXReportActionFilterDlg::slotSelectNoneUsers() { CheckAll(m_listUsers, false); }

void CMOXReportActionFilterDlg::slotAllChangeActionsToggled(bool checked) {
    if (!checked) return;
    SetActionListEnabled(false);
    // Only the ticks change here. The action combo box keeps its entries in all three modes,
    // unlike the user combo box.
    slotMirrorActionSelectionToList();
}

void CMOXReportActionFilterDlg::slotAllActionsToggled(bool checked) {
    if (!checked) return;
    SetActionListEnabled(false);
    slotMirrorActionSelectionToList();
}

void CMOXReportActionFilterDlg::slotSelectedActionsToggled(bool checked) {
    // As with selected users, the existing ticks stay as a starting point.
    if (checked) SetActionListEnabled(true);
}

void CMOXReportActionFilterDlg::slotMirrorActionSelectionToList() {
    if (m_radioAllChangeActions->isChecked()) {
        for (int i = 0; i < m_listActions->count(); ++i) {
            QListWidgetItem* item = m_listActions->item(i);
            // Asks the rule class which events are changes, so the ticks follow the rule's own
            // definition and no second list is kept here.
            const auto type = static_cast<MOXEventType>(item->data(Qt::UserRole).toInt());
            item->setCheckState(CMOXHistoryMatchRule::IsChangeAction(type) ? Qt::Checked : Qt::Unchecked);
        }
    } else if (m_radioAllActions->isChecked()) {
        CheckAll(m_listActions, true);
    }
}

void CMOXReportActionFilterDlg::slotSelectAllActions() { CheckAll(m_listActions, true); }
void CMOXReportActionFilterDlg::slotSelectNoneActions() { CheckAll(m_listActions, false); }

// ---------------------------------------------------------------- dates

void CMOXReportActionFilterDlg::ShowDateMode(int mode) {
    // The mode numbers are the ones the rule stores in m_mode: 0 all dates, 1 compared dates, 2 a
    // named period, 3 a number of units. These four widgets belong to mode 1.
    for (QWidget* w : std::initializer_list<QWidget*>{m_comboComparator, m_dtStart, m_labelThrough, m_dtEnd})
        w->setEnabled(mode == 1);
    m_comboSpecificDate->setEnabled(mode == 2);
    m_editInTheLast->setEnabled(mode == 3);
    m_comboInTheLast->setEnabled(mode == 3);
    // Modes 2 and 3 compute their dates, so only they show the resulting range as an example.
    const bool example = mode == 2 || mode == 3;
    m_lineExampleSeperator->setVisible(example);
    m_labelExample->setVisible(example);
    m_lineEditExample->setVisible(example);
    m_lineEditExample->setEnabled(false);
}

void CMOXReportActionFilterDlg::slotAllDatesToggled(bool checked) {
    if (checked) ShowDateMode(0);
}

void CMOXReportActionFilterDlg::slotSelectedDatesToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(1);
    // Shows or hides the second date to suit the current comparison.
    slotComparatorIndexChanged();
}

void CMOXReportActionFilterDlg::slotSpecificDateToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(2);
    slotTimeOrLastChange();
}

void CMOXReportActionFilterDlg::slotInTheLastDatesToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(3);
    // Empty or unreadable text also converts to 0, so it becomes "1" just like a typed "0", while
    // "5" is kept. setText does not emit textEdited, hence the direct call below.
    if (m_editInTheLast->text().toLongLong() == 0) m_editInTheLast->setText(QStringLiteral("1"));
    slotTimeOrLastChange();
}

void CMOXReportActionFilterDlg::slotComparatorIndexChanged() {
    // Index 3 is stored as comparison 4, the only one for which the rule's second date is read or
    // written.
    const bool between = m_comboComparator->currentIndex() == 3;
    m_labelThrough->setVisible(between);
    m_dtEnd->setVisible(between);
}

// Takes no parameters, so the combo boxes' index signal and the line edit's text signal can both
// be connected to it. The radio buttons decide which inputs count.
void CMOXReportActionFilterDlg::slotTimeOrLastChange() {
    CVRDateTime start, end;
    if (m_radioSpecificDate->isChecked()) {
        const int index = m_comboSpecificDate->currentIndex();
        // The combo box position is not the stored code: index 0 gives 5, index 1 gives 0 and
        // index 5 gives 1. Outside 0 to 12, for instance -1 with nothing selected, the code passed
        // is -1.
        CMOXDateTimeRule::GetPeriodRange(index >= 0 && index < 13 ? kPeriodCodes[index] : int16_t(-1), start, end);
    } else if (m_radioInTheLastDates->isChecked()) {
        bool ok = false;
        const int32_t count = m_editInTheLast->text().toInt(&ok);
        const int unit = m_comboInTheLast->currentIndex();
        // With "3" typed and weeks (index 2) chosen, next gives code 6 and last gives code 1, each
        // with a count of 3. No unit gives -1.
        const int16_t code = unit < 0 || unit > 4 ? int16_t(-1)
                             : m_comboLastNext->currentIndex() == 1 ? kNextUnits[unit]
                                                                    : kLastUnits[unit];
        // Text that is no number, or is too large for an int such as 3000000000, fails to convert
        // and counts as 0.
        CMOXDateTimeRule::GetUnitRange(code, ok ? count : 0, start, end);
    } else {
        // The other two modes have no example, and its line is hidden, so the old text can stay.
        return;
    }
    CZQString from, through;
    start.GetShortDateTimeLocal(from, false, false);
    end.GetShortDateTimeLocal(through, false, false);
    m_lineEditExample->setText(ToQString(from) + QStringLiteral(" - ") + ToQString(through));
}

// ---------------------------------------------------------------- the rule

void CMOXReportActionFilterDlg::SetDataFromRule(const CMOXHistoryMatchRule* rule) {
    // Without a rule the defaults set by Initialize remain.
    if (!rule) return;
    // Remembered so that GetDataIntoRule can give the user and date parts the same record IDs
    // again, even when it fills another rule object.
    m_nUserRuleRecordID = rule->m_userRule.GetDBRecordID();
    m_nDateRuleRecordID = rule->m_dateRule.GetDBRecordID();
    // Any non-zero value counts as negated and selects the second entry.
    m_comboActionIsIsNot->setCurrentIndex(rule->m_negated != 0 ? 1 : 0);
    if (rule->m_allChangeActions) {
        m_radioAllChangeActions->setChecked(true);
    } else if (rule->m_allActions) {
        m_radioAllActions->setChecked(true);
    } else {
        // The radio button comes first, as its slot unlocks the rows. Each row is then set either
        // way, because the ticks from the default mode are still there.
        m_radioSelectedActions->setChecked(true);
        for (int i = 0; i < m_listActions->count(); ++i) {
            QListWidgetItem* item = m_listActions->item(i);
            const auto type = static_cast<MOXEventType>(item->data(Qt::UserRole).toInt());
            item->setCheckState(rule->IsEventSelectedInRule(type) ? Qt::Checked : Qt::Unchecked);
        }
    }
    const CMOXUserRule& user = rule->m_userRule;
    // Set before the radio button on purpose: the button's slot may refill this combo box, and
    // RefillUserCombo carries the index over. A modifier of 1 with the current user therefore
    // still shows the second entry afterwards.
    m_comboUserIsIsNot->setCurrentIndex(user.m_modifier != 0 ? 1 : 0);
    if (user.m_currentUser) {
        m_radioCurrentUser->setChecked(true);
    } else if (user.m_allUsers) {
        m_radioAllUsers->setChecked(true);
    } else {
        m_radioSelectedUsers->setChecked(true);
        for (int i = 0; i < m_listUsers->count(); ++i) {
            QListWidgetItem* item = m_listUsers->item(i);
            bool listed = false;
            // GetStringAt counts from 1, so the loop runs up to and including GetCount. It stops
            // at the first match; a null entry matches nothing, and the comparison respects case.
            for (uint32_t k = 1; k <= user.m_userNames.GetCount() && !listed; ++k) {
                const CZQString* name = user.m_userNames.GetStringAt(k);
                listed = name && ToQString(*name) == item->text();
            }
            item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
        }
    }
    const CMOXDateTimeRule& date = rule->m_dateRule;
    m_comboIsIsNot->setCurrentIndex(date.m_modifier != 0 ? 1 : 0);
    if (date.m_mode == 3) {
        // The slot may put "1" into the empty count field, so the stored count is written after
        // it.
        m_radioInTheLastDates->setChecked(true);
        m_editInTheLast->setText(QString::number(date.m_count));
        // Finds both combo boxes from the one stored unit. Unit 7 is found in kNextUnits at index
        // 3, which selects the second direction entry and months; a unit in neither table leaves
        // both as they are.
        for (int i = 0; i < 5; ++i) {
            if (kLastUnits[i] == date.m_unit) {
                m_comboLastNext->setCurrentIndex(0);
                m_comboInTheLast->setCurrentIndex(i);
            } else if (kNextUnits[i] == date.m_unit) {
                m_comboLastNext->setCurrentIndex(1);
                m_comboInTheLast->setCurrentIndex(i);
            }
        }
    } else if (date.m_mode == 1) {
        m_radioSelectedDates->setChecked(true);
        // Comparisons 1 to 4 become indexes 0 to 3, and other values leave the combo box alone.
        // Selecting index 3 also reveals the second date through its slot.
        if (date.m_comparison >= 1 && date.m_comparison <= 4) m_comboComparator->setCurrentIndex(date.m_comparison - 1);
        QDateTime value;
        // When the stored date cannot be converted, the field keeps the date it already shows.
        if (GetQDateTimeLocal(date.m_from, value)) m_dtStart->setDateTime(value);
        if (date.m_comparison == 4 && GetQDateTimeLocal(date.m_through, value)) m_dtEnd->setDateTime(value);
    } else if (date.m_mode == 2) {
        m_radioSpecificDate->setChecked(true);
        // Searches the table backwards from code to position, so period 1 selects index 5. The 13
        // codes are all different, so at most one entry matches.
        for (int i = 0; i < 13; ++i)
            if (kPeriodCodes[i] == date.m_period) m_comboSpecificDate->setCurrentIndex(i);
    } else {
        // Mode 0 and any unknown mode both end up as all dates.
        m_radioAllDates->setChecked(true);
    }
}

// Writes the widgets into the rule, clearing the old user and action choices first so that nothing
// of them remains beside the new ones. Of the date fields only those of the chosen mode are
// written; the others keep their values, and m_mode tells SetDataFromRule which ones to read.
void CMOXReportActionFilterDlg::GetDataIntoRule(CMOXHistoryMatchRule* rule) {
    if (!rule) return;
    rule->SetModified(true);
    // The dialog has no control for the field or the category, so values from an earlier use of
    // the rule are reset.
    rule->m_fieldID = 0;
    rule->m_category = 0;
    rule->m_allActions = 0;
    rule->m_allChangeActions = 0;
    // Has to come before the events are added below, or events unticked in the dialog would stay
    // in the rule.
    rule->ClearEventTypesFromRule();
    rule->m_negated = static_cast<int16_t>(m_comboActionIsIsNot->currentIndex());
    if (m_radioAllChangeActions->isChecked()) {
        rule->m_allChangeActions = 1;
    } else if (m_radioAllActions->isChecked()) {
        rule->m_allActions = 1;
    } else {
        // Single events are stored just for "Selected actions". In the two other modes the flag
        // stands for them, although their rows are ticked too.
        for (int i = 0; i < m_listActions->count(); ++i)
            if (m_listActions->item(i)->checkState() == Qt::Checked)
                rule->AddEventTypeToRule(static_cast<MOXEventType>(m_listActions->item(i)->data(Qt::UserRole).toInt()));
    }
    CMOXUserRule& user = rule->m_userRule;
    // Puts back the record ID that SetDataFromRule remembered.
    user.SetDBRecordID(m_nUserRuleRecordID);
    user.m_currentUser = 0;
    user.m_allUsers = 0;
    user.m_userNames.EmptyListAndDeleteContents();
    user.m_modifier = static_cast<int16_t>(m_comboUserIsIsNot->currentIndex());
    // For the current user and for all users the flag alone is stored and not the ticked names, so
    // the rule does not depend on who was in the list at the time.
    if (m_radioCurrentUser->isChecked()) {
        user.m_currentUser = 1;
    } else if (m_radioAllUsers->isChecked()) {
        user.m_allUsers = 1;
    } else {
        for (int i = 0; i < m_listUsers->count(); ++i)
            if (m_listUsers->item(i)->checkState() == Qt::Checked)
                user.m_userNames.AddStringToList(CZQStringFromQString(m_listUsers->item(i)->text()));
    }
    CMOXDateTimeRule& date = rule->m_dateRule;
    date.SetDBRecordID(m_nDateRuleRecordID);
    date.m_modifier = static_cast<int16_t>(m_comboIsIsNot->currentIndex());
    if (m_radioSelectedDates->isChecked()) {
        date.m_mode = 1;
        // Indexes 0 to 3 become comparisons 1 to 4, the reverse of the loading step.
        date.m_comparison = static_cast<int16_t>(m_comboComparator->currentIndex() + 1);
        SetFromLocalQDateTime(date.m_from, m_dtStart->dateTime());
        // The second date is written only for comparison 4, when its field is visible; otherwise
        // the rule keeps its old value.
        if (date.m_comparison == 4) SetFromLocalQDateTime(date.m_through, m_dtEnd->dateTime());
    } else if (m_radioSpecificDate->isChecked()) {
        date.m_mode = 2;
        const int index = m_comboSpecificDate->currentIndex();
        // With no valid entry selected the rule keeps its earlier period.
        if (index >= 0 && index < 13) date.m_period = kPeriodCodes[index];
    } else if (m_radioInTheLastDates->isChecked()) {
        date.m_mode = 3;
        bool ok = false;
        const int32_t count = m_editInTheLast->text().toInt(&ok);
        // A count that cannot be read as an int is stored as 0, the same value the example uses.
        date.m_count = ok ? count : 0;
        const int unit = m_comboInTheLast->currentIndex();
        // Folds direction and unit into one code: next with days (index 1) is stored as 5, last
        // with days as 0.
        if (unit >= 0 && unit < 5)
            date.m_unit = m_comboLastNext->currentIndex() == 1 ? kNextUnits[unit] : kLastUnits[unit];
    } else if (m_radioAllDates->isChecked()) {
        date.m_mode = 0;
    }
}

// Looks for a choice that would exclude every event and, if it finds one, explains it and stays
// open. The user choice is checked first and the action choice only when the users are fine, so
// there is one message at a time. The dates are not part of the check.
void CMOXReportActionFilterDlg::accept() {
    QString restriction;
    bool users = true;
    const int userIndex = m_comboUserIsIsNot->currentIndex();
    // Index 1 is the negated entry, and "not in the list of all users" leaves nobody.
    if (m_radioAllUsers->isChecked() && userIndex == 1) {
        restriction = QStringLiteral("[is not in list] [<all users>]");
    } else if (m_radioSelectedUsers->isChecked() && userIndex != 0) {
        // In a negated list at least one name has to stay unticked. With three users, ticking two
        // passes and ticking all three is refused; an empty list is refused as well.
        if (!AnyChecked(m_listUsers, Qt::Unchecked)) restriction = QStringLiteral("[is not in list] [<all selected>]");
    } else if (m_radioSelectedUsers->isChecked()) {
        // In a positive list at least one name has to be ticked.
        if (!AnyChecked(m_listUsers, Qt::Checked)) restriction = QStringLiteral("[is in list] [<none selected>]");
    }
    if (restriction.isEmpty()) {
        // From here on a restriction can only come from the actions, and this flag later picks the
        // matching message.
        users = false;
        const int actionIndex = m_comboActionIsIsNot->currentIndex();
        if (m_radioAllActions->isChecked()) {
            if (actionIndex == 1) restriction = QStringLiteral("[is not in list] [<all actions>]");
        } else if (m_radioAllChangeActions->isChecked()) {
            // Outside the coverage form the change actions leave other events to pass.
            if (m_bCodeReviewCoverage && actionIndex == 1)
                restriction = QStringLiteral("[is not in list] [<all change actions>]");
        } else if (m_radioSelectedActions->isChecked()) {
            // The same two tests as for the users: a negated list needs an unticked row, a
            // positive one a ticked row.
            if (actionIndex != 0) {
                if (!AnyChecked(m_listActions, Qt::Unchecked))
                    restriction = QStringLiteral("[is not in list] [<all selected>]");
            } else if (!AnyChecked(m_listActions, Qt::Checked)) {
                restriction = QStringLiteral("[is in list] [<none selected>]");
            }
        }
    }
    if (restriction.isEmpty()) {
        // The only path that closes the dialog as accepted.
        QDialog::accept();
        return;
    }
    const QString text =
        users ? QStringLiteral("No events can pass the selected user restriction, \"%1\".\nPlease modify the user "
                               "selection so at least one user is included.")
                    .arg(restriction)
              : QStringLiteral("No events can pass the selected action restriction, \"%1\".\nPlease modify the "
                               "action selection so at least one event is included.")
                    .arg(restriction);
    // The base class accept is not called on this path, so the dialog stays open with all choices
    // kept for the user to change.
    VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning, g_ppixmapMain, CZQString("Tavrin MOX"));
}
