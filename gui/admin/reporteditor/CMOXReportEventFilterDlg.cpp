/*
 * Builds and drives the user and date parts of an event filter dialog and leaves room for a
 * derived dialog to add its own group. A derived class calls BuildForm to create the widgets and
 * then InitializeUsersAndDates to fill and connect them. From then on the radio buttons drive the
 * form: their slots lock or unlock the controls, tick the user list and refresh an example date
 * range. LoadUserAndDateRules and StoreUserAndDateRules translate between the widgets and the
 * stored rules through small code tables. UserRestriction and ListRestriction let the derived
 * dialog find a choice that nothing can match before it closes.
 */
#include "gui/admin/reporteditor/CMOXReportEventFilterDlg.h"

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
#include "gui/framework/coreqt/ShownNameQt.h"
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

// Period combo index to the stored period code, and relative unit index
// (hours, days, weeks, months, years) to the stored unit, last and next.
constexpr int16_t kPeriodCodes[13] = {5, 0, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11, 12};
// The two unit tables share no code, so one stored number gives both the direction and the unit.
// Weeks is index 2: "last" stores 1 and "next" stores 6. Loading searches both tables, so a code
// present in both would be ambiguous.
constexpr int16_t kLastUnits[5] = {4, 0, 1, 2, 3};
constexpr int16_t kNextUnits[5] = {9, 5, 6, 7, 8};

// Takes the state to look for, so it answers both "is anything ticked" and "is anything unticked".
// An empty list gives false for either.
bool AnyChecked(const QListWidget* list, Qt::CheckState state) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == state) return true;
    return false;
}

}  // namespace

// All texts share one translation context, and Qt looks them up by their exact source text. The
// odd double and trailing blanks in some strings are therefore part of the key; changing them
// loses an existing translation.
QString CMOXReportEventFilterDlg::Tr(const char* text) {
    return QCoreApplication::translate("ReportEventFilter", text);
}

// The accessible name matters most for radio buttons created with an empty text, such as
// m_radioSelectedDates, where the widgets beside them are the visible label.
QRadioButton* CMOXReportEventFilterDlg::MakeRadio(QWidget* parent, const char* name, const char* text,
                                                  const char* accessible, const char* description) {
    auto* radio = new QRadioButton(Tr(text), parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setAccessibleName(Tr(accessible));
    radio->setAccessibleDescription(Tr(description));
    return radio;
}

QPushButton* CMOXReportEventFilterDlg::MakeButton(QWidget* parent, const char* name, const char* text,
                                                  const char* accessible, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(accessible));
    button->setAccessibleDescription(Tr(description));
    return button;
}

// The description may be null and is then left unset; the name may not.
QComboBox* CMOXReportEventFilterDlg::MakeCombo(QWidget* parent, const char* name, const char* accessible,
                                               const char* description) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(Tr(accessible));
    if (description) combo->setAccessibleDescription(Tr(description));
    return combo;
}

// Here the accessible name may be null, as the action list passes it, but the description is
// required.
QListWidget* CMOXReportEventFilterDlg::MakeList(QWidget* parent, const char* name, const char* accessible,
                                                const char* description) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    if (accessible) list->setAccessibleName(Tr(accessible));
    list->setAccessibleDescription(Tr(description));
    // This concerns highlighted rows. What the dialog stores and tests is the check state of the
    // items, which is separate.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformItemSizes(true);
    return list;
}

// Also works while the rows are locked, since item flags restrict the user and not the program.
// The mirror slots depend on that.
void CMOXReportEventFilterDlg::CheckAll(QListWidget* list, bool checked) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Locks the rows one by one instead of disabling the widget, so a long list can still be scrolled
// and read. The flags leave the check states alone. Rows added later would not be locked, so the
// list must be filled before this is called.
void CMOXReportEventFilterDlg::SetCheckListEnabled(QListWidget* list, QPushButton* all, QPushButton* none,
                                                   bool enabled) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
    all->setEnabled(enabled);
    none->setEnabled(enabled);
}

// Creates only the validator; the widget pointers are not usable until BuildForm has run.
CMOXReportEventFilterDlg::CMOXReportEventFilterDlg(CMOXClientDoc* doc, int dialogType, QWidget* parent)
    : CMOXDialog(doc, static_cast<MOXDialogType>(dialogType), parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_validatorInTheLast(new CVRLineEditValidator(nullptr, CVRLineEditValidator::TypeUnsignedInteger, 10)) {}

// The validator goes with this class's members, while the line edit is a child widget deleted
// later by the QWidget base. Detaching it here means the edit no longer refers to the validator in
// between.
CMOXReportEventFilterDlg::~CMOXReportEventFilterDlg() {
    if (m_editInTheLast) m_editInTheLast->setValidator(nullptr);
}

// ---------------------------------------------------------------- the form

void CMOXReportEventFilterDlg::BuildForm(const char* objectName, const char* accessibleName,
                                         const char* accessibleDescription, const std::function<void()>& buildSubject) {
    // Creates and lays out widgets without filling or connecting them. Since buildSubject runs in
    // the middle, the callback may use the dialog as a parent but must not touch the date widgets
    // or the buttons, which do not exist yet.
    setObjectName(QString::fromLatin1(objectName));
    resize(466, 592);
    setSizeGripEnabled(true);
    setAccessibleName(Tr(accessibleName));
    setAccessibleDescription(Tr(accessibleDescription));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    // Users.
    m_groupUsers = new QGroupBox(Tr("Filter by Users"), this);
    m_groupUsers->setObjectName(QStringLiteral("m_groupUsers"));
    auto* users = new QGridLayout(m_groupUsers);
    m_labelUserIsIsNot = new QLabel(Tr("User"), m_groupUsers);
    m_comboUserIsIsNot = MakeCombo(m_groupUsers, "m_comboUserIsIsNot", "User Is or Is not  combo box ",
                                   "Select User is or Is not ");
    m_comboUserIsIsNot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelUserIsIsNot->setBuddy(m_comboUserIsIsNot);
    users->addWidget(m_labelUserIsIsNot, 0, 0);
    users->addWidget(m_comboUserIsIsNot, 0, 1);
    m_radioCurrentUser = MakeRadio(m_groupUsers, "m_radioCurrentUser", "Current user", "current user radio button",
                                   "current user");
    m_radioAllUsers = MakeRadio(m_groupUsers, "m_radioAllUsers", "All users", "all users radio button", "all users");
    m_radioSelectedUsers = MakeRadio(m_groupUsers, "m_radioSelectedUsers", "Selected users",
                                     "selected users radio button", "selected users");
    users->addWidget(m_radioCurrentUser, 1, 0, 1, 2);
    users->addWidget(m_radioAllUsers, 2, 0, 1, 2);
    users->addWidget(m_radioSelectedUsers, 3, 0, 1, 2);
    users->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 4, 0);
    m_listUsers = MakeList(m_groupUsers, "m_listUsers", "filter by users list", "filter by users");
    users->addWidget(m_listUsers, 4, 1);
    auto* userButtons = new QHBoxLayout();
    m_buttonSelectAllUsers =
        MakeButton(m_groupUsers, "m_buttonSelectAllUsers", "S&elect All", "select all push button", "select all");
    m_buttonSelectNoneUsers = MakeButton(m_groupUsers, "m_buttonSelectNoneUsers", "Select N&one",
                                         "select none push button", "select none");
    userButtons->addWidget(m_buttonSelectAllUsers);
    userButtons->addWidget(m_buttonSelectNoneUsers);
    users->addLayout(userButtons, 5, 1);
    top->addWidget(m_groupUsers);
    // The dialog's own subject.
    buildSubject();
    // The callback hands over its group by setting m_groupActions. If it sets none, the users take
    // the whole top row.
    if (m_groupActions) top->addWidget(m_groupActions);
    column->addLayout(top);
    // Dates.
    m_groupDates = new QGroupBox(Tr("Filter by Dates"), this);
    m_groupDates->setObjectName(QStringLiteral("m_groupDates"));
    m_groupDates->setAccessibleName(Tr("filter by dates groupbox"));
    m_groupDates->setAccessibleDescription(Tr("filter by dates groupbox"));
    auto* dates = new QGridLayout(m_groupDates);
    m_labelDateOfEvent = new QLabel(Tr("&Date of event"), m_groupDates);
    m_comboIsIsNot = MakeCombo(m_groupDates, "m_comboIsIsNot", "Date of event combo box", "Select date of event");
    m_labelDateOfEvent->setBuddy(m_comboIsIsNot);
    dates->addWidget(m_labelDateOfEvent, 0, 0);
    dates->addWidget(m_comboIsIsNot, 0, 1);
    m_radioAllDates = MakeRadio(m_groupDates, "m_radioAllDates", "&all dates", "all dates radio button", "all dates");
    dates->addWidget(m_radioAllDates, 1, 0, 1, 2);
    auto* compared = new QHBoxLayout();
    m_radioSelectedDates =
        MakeRadio(m_groupDates, "m_radioSelectedDates", "", "Selected dates radio button", "Selected dates ");
    m_comboComparator =
        MakeCombo(m_groupDates, "m_comboComparator", "date comparator combo box", "select date comparator");
    m_dtStart = new QDateTimeEdit(m_groupDates);
    m_dtStart->setObjectName(QStringLiteral("m_dtStart"));
    m_dtStart->setAccessibleName(Tr("Date Start time edit"));
    m_dtStart->setAccessibleDescription(Tr("Date start"));
    m_labelThrough = new QLabel(Tr("and"), m_groupDates);
    m_dtEnd = new QDateTimeEdit(m_groupDates);
    m_dtEnd->setObjectName(QStringLiteral("m_dtEnd"));
    m_dtEnd->setAccessibleName(Tr("Date End time edit "));
    m_dtEnd->setAccessibleDescription(Tr("Date End"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioSelectedDates, m_comboComparator, m_dtStart,
                                                      m_labelThrough, m_dtEnd})
        compared->addWidget(w);
    compared->addStretch();
    dates->addLayout(compared, 2, 0, 1, 2);
    auto* period = new QHBoxLayout();
    m_radioSpecificDate =
        MakeRadio(m_groupDates, "m_radioSpecificDate", "", "Specific date radio button", "Specific date");
    m_comboSpecificDate =
        MakeCombo(m_groupDates, "m_comboSpecificDate", "specific date combo box", "Select specific date");
    period->addWidget(m_radioSpecificDate);
    period->addWidget(m_comboSpecificDate);
    period->addStretch();
    dates->addLayout(period, 3, 0, 1, 2);
    auto* relative = new QHBoxLayout();
    m_radioInTheLastDates =
        MakeRadio(m_groupDates, "m_radioInTheLastDates", "&in the", "in the last radio button", "in the last");
    m_comboLastNext = MakeCombo(m_groupDates, "m_comboLastNext", "in the last next combo box", nullptr);
    m_editInTheLast = new QLineEdit(m_groupDates);
    m_editInTheLast->setObjectName(QStringLiteral("m_editInTheLast"));
    m_editInTheLast->setAccessibleName(Tr("in the last editable text"));
    m_editInTheLast->setAccessibleDescription(Tr("Enter in the last"));
    m_comboInTheLast = MakeCombo(m_groupDates, "m_comboInTheLast", "in the last combo box", "Select in the last");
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
    // The example is output only; slotTimeOrLastChange writes it.
    m_lineEditExample->setEnabled(false);
    dates->addWidget(m_labelExample, 6, 0);
    dates->addWidget(m_lineEditExample, 6, 1);
    column->addWidget(m_groupDates);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_buttonOk = MakeButton(this, "m_buttonOk", "OK", "ok push button", "Save changes to filter by action ");
    m_buttonOk->setDefault(true);
    m_buttonCancel =
        MakeButton(this, "m_buttonCancel", "Cancel", "cancel push button", "cancel changes to filter by action");
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    column->addLayout(buttons);
}

// Needs the widgets from BuildForm. In each section the lists and combo boxes are filled first,
// then the radio slots are connected, and the default button is checked last so that its slot puts
// the rest of the form in step.
void CMOXReportEventFilterDlg::InitializeUsersAndDates(const QString& title, bool withServerEntry) {
    setModal(true);
    setWindowTitle(title);
    m_editInTheLast->setValidator(m_validatorInTheLast.get());
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Without a document or cache the user list simply stays empty.
    if (cache)
        if (const auto users = cache->GetUserSummaryList(nullptr, withServerEntry))
            for (const CMOXUserDetail* user : *users)
                if (user && !user->IsMarkedForDeletion()) SetShownName(new QListWidgetItem(m_listUsers), user->m_userName);
    for (int i = 0; i < m_listUsers->count(); ++i) {
        m_listUsers->item(i)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        m_listUsers->item(i)->setCheckState(Qt::Unchecked);
    }
    m_radioCurrentUser->setChecked(false);
    m_radioSelectedUsers->setChecked(false);
    connect(m_radioCurrentUser, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotCurrentUserToggled);
    connect(m_radioAllUsers, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotAllUsersToggled);
    connect(m_radioSelectedUsers, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotSelectedUsersToggled);
    // Its slot locks the list, fills the user combo box for the first time and ticks every user,
    // so it must follow both the filling of the list and the connections.
    m_radioAllUsers->setChecked(true);
    PopulateQtComboBoxFromCharStringList(m_comboIsIsNot, gslistComboIsIsNot);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboDateTimeEqualityComparator);
    PopulateQtComboBoxFromCharStringList(m_comboSpecificDate, gslistComboSpecificTimes);
    PopulateQtComboBoxFromCharStringList(m_comboLastNext, gsListComboLastNext);
    PopulateQtComboBoxFromCharStringList(m_comboInTheLast, gslistComboInTheLast);
    // The combo boxes get their first index before they are connected, so this sends no change to
    // the slots.
    for (QComboBox* combo : {m_comboIsIsNot, m_comboComparator, m_comboSpecificDate, m_comboLastNext, m_comboInTheLast})
        combo->setCurrentIndex(0);
    m_radioSelectedDates->setChecked(false);
    m_radioSpecificDate->setChecked(false);
    m_radioInTheLastDates->setChecked(false);
    connect(m_radioAllDates, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotAllDatesToggled);
    connect(m_radioSelectedDates, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotSelectedDatesToggled);
    connect(m_radioSpecificDate, &QRadioButton::toggled, this, &CMOXReportEventFilterDlg::slotSpecificDateToggled);
    connect(m_radioInTheLastDates, &QRadioButton::toggled, this,
            &CMOXReportEventFilterDlg::slotInTheLastDatesToggled);
    for (QComboBox* combo : {m_comboSpecificDate, m_comboLastNext, m_comboInTheLast})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXReportEventFilterDlg::slotTimeOrLastChange);
    // textEdited reports typing but not setText, which is why slotInTheLastDatesToggled refreshes
    // the example itself after changing the number.
    connect(m_editInTheLast, &QLineEdit::textEdited, this, &CMOXReportEventFilterDlg::slotTimeOrLastChange);
    m_radioAllDates->setChecked(true);
    // Called directly as well, because setChecked emits nothing if the button is already on.
    // Running it twice has the same result as once.
    slotAllDatesToggled(true);
    m_lineExampleSeperator->hide();
    m_labelExample->hide();
    m_lineEditExample->hide();
    // Entry 3 is the comparison with two dates, the one that needs the second date field. The slot
    // that keeps this up to date is connected further down, so the first state is set here.
    m_labelThrough->setVisible(m_comboComparator->currentIndex() == 3);
    m_dtEnd->setVisible(m_comboComparator->currentIndex() == 3);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonSelectAllUsers, &QPushButton::clicked, this, &CMOXReportEventFilterDlg::slotSelectAllUsers);
    connect(m_buttonSelectNoneUsers, &QPushButton::clicked, this, &CMOXReportEventFilterDlg::slotSelectNoneUsers);
    connect(m_comboComparator, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXReportEventFilterDlg::slotComparatorIndexChanged);
    // accept is virtual, so the click reaches the override in a derived dialog, where the
    // restriction checks are made.
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXReportEventFilterDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------- users

void CMOXReportEventFilterDlg::RefillUserCombo(const char* const* items) {
    // The wording changes with the radio button, but the choice of "is" or "is not" should
    // survive. The index is therefore read before the refill and put back if it still fits: 1
    // stays 1, while the -1 of a still empty box becomes 0.
    const int previous = m_comboUserIsIsNot->currentIndex();
    PopulateQtComboBoxFromCharStringList(m_comboUserIsIsNot, items);
    m_comboUserIsIsNot->setCurrentIndex(previous >= 0 && previous < m_comboUserIsIsNot->count() ? previous : 0);
}

// A single person reads as "is" or "is not", so this mode uses a different wording from the two
// list modes. The toggled signal of the button being switched off is ignored.
void CMOXReportEventFilterDlg::slotCurrentUserToggled(bool checked) {
    if (!checked) return;
    SetCheckListEnabled(m_listUsers, m_buttonSelectAllUsers, m_buttonSelectNoneUsers, false);
    RefillUserCombo(gslistComboIsIsNot);
    slotMirrorUserSelectionToList();
}

void CMOXReportEventFilterDlg::slotAllUsersToggled(bool checked) {
    if (!checked) return;
    SetCheckListEnabled(m_listUsers, m_buttonSelectAllUsers, m_buttonSelectNoneUsers, false);
    RefillUserCombo(gslistComboIsIsNotInList);
    slotMirrorUserSelectionToList();
}

// Does not mirror anything: the ticks from the previous mode become the starting point. Coming
// from "Current user", only that user's row is ticked, if it was found.
void CMOXReportEventFilterDlg::slotSelectedUsersToggled(bool checked) {
    if (!checked) return;
    SetCheckListEnabled(m_listUsers, m_buttonSelectAllUsers, m_buttonSelectNoneUsers, true);
    RefillUserCombo(gslistComboIsIsNotInList);
}

void CMOXReportEventFilterDlg::slotMirrorUserSelectionToList() {
    // The ticks are for display in these two modes; the rule stores a flag for them and no names.
    if (m_radioCurrentUser->isChecked()) {
        CMOXClientDoc* doc = GetClientDoc();
        CMOXComms* comms = doc ? doc->Comms() : nullptr;
        const CZQString login = comms ? comms->GetUserName() : CZQString();
        for (int i = 0; i < m_listUsers->count(); ++i) {
            QListWidgetItem* item = m_listUsers->item(i);
            // Without a connection the login is empty. The test for that keeps an empty login from
            // matching a row and leaves all rows unticked.
            const bool me = !login.IsEmpty() && RawNameOf(item).Compare(login, true) == 0;
            item->setCheckState(me ? Qt::Checked : Qt::Unchecked);
        }
    } else if (m_radioAllUsers->isChecked()) {
        CheckAll(m_listUsers, true);
    }
}

void CMOXReportEventFilterDlg::slotSelectAllUsers() { CheckAll(m_listUsers, true); }
void CMOXReportEventFilterDlg::slotSelectNoneUsers() { CheckAll(m_listUsers, false); }

// ---------------------------------------------------------------- dates

void CMOXReportEventFilterDlg::ShowDateMode(int mode) {
    // The direction (last or next) stays usable in every mode.
    for (QWidget* w : std::initializer_list<QWidget*>{m_comboComparator, m_dtStart, m_labelThrough, m_dtEnd})
        w->setEnabled(mode == 1);
    // The mode is 0 for all dates, 1 for compared dates, 2 for a named period and 3 for a relative
    // range. These are the numbers the date rule stores in m_mode, so both must change together.
    m_comboSpecificDate->setEnabled(mode == 2);
    m_editInTheLast->setEnabled(mode == 3);
    m_comboInTheLast->setEnabled(mode == 3);
    // Only modes 2 and 3 describe a range that has to be worked out, so only they show an example.
    const bool example = mode == 2 || mode == 3;
    m_lineExampleSeperator->setVisible(example);
    m_labelExample->setVisible(example);
    m_lineEditExample->setVisible(example);
    m_lineEditExample->setEnabled(false);
}

void CMOXReportEventFilterDlg::slotAllDatesToggled(bool checked) {
    if (checked) ShowDateMode(0);
}

void CMOXReportEventFilterDlg::slotSelectedDatesToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(1);
    // ShowDateMode enables the second date field but does not decide whether it is visible; that
    // depends on the comparison.
    slotComparatorIndexChanged();
}

void CMOXReportEventFilterDlg::slotSpecificDateToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(2);
    slotTimeOrLastChange();
}

void CMOXReportEventFilterDlg::slotInTheLastDatesToggled(bool checked) {
    if (!checked) return;
    ShowDateMode(3);
    // Empty text converts to 0, so both an empty field and "0" become "1" and the mode starts with
    // a usable count. Other numbers are kept.
    if (m_editInTheLast->text().toLongLong() == 0) m_editInTheLast->setText(QStringLiteral("1"));
    slotTimeOrLastChange();
}

void CMOXReportEventFilterDlg::slotComparatorIndexChanged() {
    // Index 3 here is the stored comparison 4, because the rule counts comparisons from 1.
    const bool between = m_comboComparator->currentIndex() == 3;
    m_labelThrough->setVisible(between);
    m_dtEnd->setVisible(between);
}

// Recomputes the example from the widgets. It also runs when the direction is changed in other
// modes, since that box stays enabled; for all dates and compared dates it returns and leaves the
// text alone.
void CMOXReportEventFilterDlg::slotTimeOrLastChange() {
    CVRDateTime start, end;
    if (m_radioSpecificDate->isChecked()) {
        const int index = m_comboSpecificDate->currentIndex();
        // The combo index is turned into the stored code first: index 0 gives 5 and index 5 gives
        // 1. With nothing selected the index is -1, which would read outside the table, so the
        // code -1 is passed instead.
        CMOXDateTimeRule::GetPeriodRange(index >= 0 && index < 13 ? kPeriodCodes[index] : int16_t(-1), start, end);
    } else if (m_radioInTheLastDates->isChecked()) {
        bool ok = false;
        const int32_t count = m_editInTheLast->text().toInt(&ok);
        const int unit = m_comboInTheLast->currentIndex();
        // With days (index 1) and "next" this gives 5, with "last" it gives 0. The range test must
        // come first because both tables have five entries.
        const int16_t code = unit < 0 || unit > 4 ? int16_t(-1)
                             : m_comboLastNext->currentIndex() == 1 ? kNextUnits[unit]
                                                                    : kLastUnits[unit];
        // A number that does not fit an int, such as 9999999999, fails to convert and counts as 0.
        CMOXDateTimeRule::GetUnitRange(code, ok ? count : 0, start, end);
    } else {
        return;
    }
    CZQString from, through;
    start.GetShortDateTimeLocal(from, false, false);
    end.GetShortDateTimeLocal(through, false, false);
    m_lineEditExample->setText(ToQString(from) + QStringLiteral(" - ") + ToQString(through));
}

// ---------------------------------------------------------------- the rule

void CMOXReportEventFilterDlg::LoadUserAndDateRules(const CMOXUserRule& user, const CMOXDateTimeRule& date) {
    // The record ids are not shown anywhere. They are kept so that StoreUserAndDateRules can write
    // them back with the new values.
    m_userRuleId = user.GetDBRecordID();
    m_dateRuleId = date.GetDBRecordID();
    // Set before the radio button, whose slot may refill this box; RefillUserCombo carries the
    // index over.
    m_comboUserIsIsNot->setCurrentIndex(user.m_modifier != 0 ? 1 : 0);
    if (user.m_currentUser) {
        m_radioCurrentUser->setChecked(true);
    } else if (user.m_allUsers) {
        m_radioAllUsers->setChecked(true);
    } else {
        m_radioSelectedUsers->setChecked(true);
        // Every row is written, because the form starts with all users ticked and selecting this
        // mode does not clear them.
        for (int i = 0; i < m_listUsers->count(); ++i) {
            QListWidgetItem* item = m_listUsers->item(i);
            bool listed = false;
            // The name list counts from 1, so the loop includes GetCount itself. It stops at the
            // first match.
            for (uint32_t k = 1; k <= user.m_userNames.GetCount() && !listed; ++k) {
                const CZQString* name = user.m_userNames.GetStringAt(k);
                listed = name && *name == RawNameOf(item);
            }
            item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_comboIsIsNot->setCurrentIndex(date.m_modifier != 0 ? 1 : 0);
    if (date.m_mode == 3) {
        // The radio button comes first because its slot may put "1" in the field; the stored count
        // then replaces it.
        m_radioInTheLastDates->setChecked(true);
        m_editInTheLast->setText(QString::number(date.m_count));
        for (int i = 0; i < 5; ++i) {
            // Finds direction and unit from the one stored code. Code 7 is entry 3 of the "next"
            // table, so the boxes show "next" and months. A code in neither table leaves both
            // boxes as they are.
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
        // Stored comparisons 1 to 4 are entries 0 to 3. Other values leave the box alone rather
        // than clearing it with an invalid index.
        if (date.m_comparison >= 1 && date.m_comparison <= 4) m_comboComparator->setCurrentIndex(date.m_comparison - 1);
        QDateTime value;
        // A date that cannot be converted leaves the field at its present value. The second date
        // is read only for comparison 4, the one that uses it.
        if (GetQDateTimeLocal(date.m_from, value)) m_dtStart->setDateTime(value);
        if (date.m_comparison == 4 && GetQDateTimeLocal(date.m_through, value)) m_dtEnd->setDateTime(value);
    } else if (date.m_mode == 2) {
        m_radioSpecificDate->setChecked(true);
        // Reverse lookup of the period table: stored code 5 selects entry 0. An unknown code keeps
        // the current entry.
        for (int i = 0; i < 13; ++i)
            if (kPeriodCodes[i] == date.m_period) m_comboSpecificDate->setCurrentIndex(i);
    } else {
        // Mode 0 and any unknown mode end up here, so such a rule appears as unrestricted by date.
        m_radioAllDates->setChecked(true);
    }
}

// The counterpart of LoadUserAndDateRules. For users, the flags and names are cleared first so
// that one form remains. For dates, m_mode is set and then the fields that mode uses; the fields
// of other modes keep their old values, which loading ignores.
void CMOXReportEventFilterDlg::StoreUserAndDateRules(CMOXUserRule& user, CMOXDateTimeRule& date) const {
    user.SetDBRecordID(m_userRuleId);
    user.m_currentUser = 0;
    user.m_allUsers = 0;
    user.m_userNames.EmptyListAndDeleteContents();
    user.m_modifier = static_cast<int16_t>(m_comboUserIsIsNot->currentIndex());
    if (m_radioCurrentUser->isChecked()) {
        user.m_currentUser = 1;
    } else if (m_radioAllUsers->isChecked()) {
        user.m_allUsers = 1;
    } else {
        // Names are taken from the ticked rows by RawNameOf, the same form that loading compares
        // with.
        for (int i = 0; i < m_listUsers->count(); ++i)
            if (m_listUsers->item(i)->checkState() == Qt::Checked)
                user.m_userNames.AddStringToList(RawNameOf(m_listUsers->item(i)));
    }
    date.SetDBRecordID(m_dateRuleId);
    date.m_modifier = static_cast<int16_t>(m_comboIsIsNot->currentIndex());
    if (m_radioSelectedDates->isChecked()) {
        date.m_mode = 1;
        // The first entry is stored as 1. Entry 3 becomes 4, and the second date is then written
        // too.
        date.m_comparison = static_cast<int16_t>(m_comboComparator->currentIndex() + 1);
        SetFromLocalQDateTime(date.m_from, m_dtStart->dateTime());
        if (date.m_comparison == 4) SetFromLocalQDateTime(date.m_through, m_dtEnd->dateTime());
    } else if (m_radioSpecificDate->isChecked()) {
        date.m_mode = 2;
        const int index = m_comboSpecificDate->currentIndex();
        // With nothing selected the index is -1 and the period already in the rule is kept.
        if (index >= 0 && index < 13) date.m_period = kPeriodCodes[index];
    } else if (m_radioInTheLastDates->isChecked()) {
        date.m_mode = 3;
        bool ok = false;
        const int32_t count = m_editInTheLast->text().toInt(&ok);
        // Text that is empty or too large for an int is stored as 0.
        date.m_count = ok ? count : 0;
        const int unit = m_comboInTheLast->currentIndex();
        if (unit >= 0 && unit < 5)
            date.m_unit = m_comboLastNext->currentIndex() == 1 ? kNextUnits[unit] : kLastUnits[unit];
    } else {
        date.m_mode = 0;
    }
}

// ---------------------------------------------------------------- OK's checks

QString CMOXReportEventFilterDlg::UserRestriction() const {
    // Returns a description of a user choice that nobody can meet, or an empty string. "Current
    // user" is never objected to. Excluding all users is caught by the radio button, while a
    // hand-picked list needs its ticks counted.
    const int userIndex = m_comboUserIsIsNot->currentIndex();
    if (m_radioAllUsers->isChecked() && userIndex == 1) return QStringLiteral("[is not in list] [<all users>]");
    if (m_radioSelectedUsers->isChecked()) return ListRestriction(m_comboUserIsIsNot, m_listUsers);
    return QString();
}

// "Is in list" needs at least one ticked row and "is not in list" at least one unticked row. With
// three rows all ticked, "is not" is refused; untick one and it passes. The result is text for the
// message, so callers test it for being empty.
QString CMOXReportEventFilterDlg::ListRestriction(const QComboBox* isIsNot, const QListWidget* list) {
    if (isIsNot->currentIndex() != 0)
        return AnyChecked(list, Qt::Unchecked) ? QString() : QStringLiteral("[is not in list] [<all selected>]");
    return AnyChecked(list, Qt::Checked) ? QString() : QStringLiteral("[is in list] [<none selected>]");
}

// Shows the warning and nothing more. Keeping the dialog open is up to the caller, which must not
// go on to QDialog::accept.
void CMOXReportEventFilterDlg::RefuseRestriction(const QString& text) {
    VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning, g_ppixmapMain, CZQString("Tavrin MOX"));
}
