/*
 * Lets the user describe one date restriction and carries it between the controls and a
 * CMOXDateTimeRule. SetDataFromRule checks the radio button of the stored mode, fills that mode's
 * controls and ends in slotComparatorChanged, which decides what is enabled and shown;
 * GetDataIntoRule reads back the controls of the checked mode. Control signals lead to
 * slotComparatorChanged for the mode and its inputs, or to slotTimeOrLastChanged for the example
 * span. The rule stores codes and not list positions, so the string lists, the code tables and
 * m_hourOffset have to stay in step.
 */
#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <utility>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXRule.h"

// The position here is the Comparator value, and the rule stores it plus one: "before" is position
// 1 and is stored as 2. Reordering the entries would change the meaning of stored rules.
const char* const gslistComboDateTimeEqualityComparator[] = {"equal to", "before", "after", "between", nullptr};
// Thirteen entries in the order of kPeriodCodes. The hour entry has to stay first, because a
// dialog without a time of day skips it by starting one entry further on.
const char* const gslistComboSpecificTimes[] = {
    "in the last hour", "today",     "this week",  "this month", "this year",  "yesterday", "last week",
    "last month",       "last year", "tomorrow",   "next week",  "next month", "next year", nullptr};
// Same order as kSpanLast, kSpanNext and the unit cases in slotTimeOrLastChanged. The hours come
// first here too, so that the same offset can skip them.
const char* const gslistComboInTheLast[] = {"hours", "days", "weeks", "months", "years", nullptr};
const char* const gsListComboLastNext[] = {"last", "next", nullptr};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CustomFieldMatch", text); }

// Position of "is not set" in the three-entry modifier list; the rule's m_modifier holds the same
// number.
constexpr int kNotSetIndex = 2;
constexpr int kDirectionNext = 1;
constexpr int kUnitHours = 0;

// Named periods: rule code by list position (with time).
constexpr int16_t kPeriodCodes[] = {5, 0, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11, 12};
// Counted from the table, so a list position without a code fails the range checks below and is
// not looked up.
constexpr int kPeriodCount = sizeof(kPeriodCodes) / sizeof(kPeriodCodes[0]);
// Relative spans: rule code by unit position (with time), for last and next.
constexpr int16_t kSpanLast[] = {4, 0, 1, 2, 3};
// Each code is five above the "last" code of the same unit: days are 0 and 5, hours 4 and 9. The
// two tables share no code, so the one number in m_unit holds both unit and direction.
constexpr int16_t kSpanNext[] = {9, 5, 6, 7, 8};
constexpr int kUnitCount = sizeof(kSpanLast) / sizeof(kSpanLast[0]);

QHBoxLayout* Row(QVBoxLayout* outer) {
    QHBoxLayout* row = MOXMatchDialogRow();
    outer->addLayout(row);
    return row;
}

void Stretch(QHBoxLayout* row) { row->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)); }

// The list position of a code in a table, or -1.
int PositionOf(const int16_t* table, int count, int16_t code) {
    for (int i = 0; i < count; ++i)
        if (table[i] == code) return i;
    return -1;
}

QDateTime NowLocal() { return QDateTime::currentDateTime(); }

}  // namespace

// All controls are children of the dialog, which makes the three radio buttons one exclusive group
// although they stand in different rows. The signals are connected after the boxes are filled, so
// filling them runs no slot; the closing slotComparatorChanged then checks the dates mode and sets
// the first enabled and visible state.
CMOXCustomFieldDateTimeMatchDlg::CMOXCustomFieldDateTimeMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                 const QString& title, const QPixmap* icon,
                                                                 bool firstFlag, bool offerNotSet, bool includeTime)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldDateTimeMatchDlg),
      m_offerNotSet(offerNotSet),
      m_includeTime(includeTime),
      m_hourOffset(includeTime ? 0 : 1) {
    const QLocale locale;
    m_dateFormat = locale.dateFormat(QLocale::ShortFormat);
    m_dateTimeFormat = m_dateFormat + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
    m_countValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, -1);

    QVBoxLayout* outer = MOXMatchDialogLayout(this);

    QHBoxLayout* first = Row(outer);
    m_comboModifier = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboModifier, offerNotSet ? gslistComboIsIsNotIsNotSet : gslistComboIsIsNot);
    first->addWidget(m_labelField);
    first->addWidget(m_comboModifier);
    Stretch(first);

    QHBoxLayout* dates = Row(outer);
    m_radioDates = new QRadioButton(this);
    m_comboComparator = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboDateTimeEqualityComparator);
    // m_editThrough keeps this format, since it is shown for "between" alone.
    // slotComparatorChanged switches the format of m_editFrom, which "equal to" uses as well.
    const QString shown = includeTime ? m_dateTimeFormat : m_dateFormat;
    m_editFrom = new QDateTimeEdit(NowLocal(), this);
    m_editThrough = new QDateTimeEdit(NowLocal(), this);
    for (QDateTimeEdit* edit : {m_editFrom, m_editThrough}) {
        edit->setDisplayFormat(shown);
        edit->setCalendarPopup(true);
        edit->setMinimumWidth(160);
    }
    m_labelAnd = new QLabel(Tr("and"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioDates, m_comboComparator, m_editFrom, m_labelAnd,
                                                      m_editThrough})
        dates->addWidget(w);
    Stretch(dates);

    QHBoxLayout* period = Row(outer);
    m_radioPeriod = new QRadioButton(this);
    m_comboPeriod = new QComboBox(this);
    m_comboPeriod->setMaxVisibleItems(14);
    // With a time of day the offset is 0 and position 0 is "in the last hour". Without one it is
    // 1, the list starts at "today", and position 0 plus 1 finds the code 0 in kPeriodCodes.
    PopulateQtComboBoxFromCharStringList(m_comboPeriod, gslistComboSpecificTimes + m_hourOffset);
    period->addWidget(m_radioPeriod);
    period->addWidget(m_comboPeriod);
    Stretch(period);

    QHBoxLayout* count = Row(outer);
    m_radioCount = new QRadioButton(Tr("&in the "), this);
    m_comboDirection = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboDirection, gsListComboLastNext);
    m_editCount = new QLineEdit(this);
    m_editCount->setValidator(m_countValidator);
    m_comboUnit = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboUnit, gslistComboInTheLast + m_hourOffset);
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioCount, m_comboDirection, m_editCount, m_comboUnit})
        count->addWidget(w);

    m_lineSeparator = new QFrame(this);
    m_lineSeparator->setFrameShape(QFrame::HLine);
    m_lineSeparator->setFrameShadow(QFrame::Sunken);
    outer->addWidget(m_lineSeparator);
    QHBoxLayout* example = Row(outer);
    m_labelExample = new QLabel(Tr("Example"), this);
    m_editExample = new QLineEdit(this);
    m_editExample->setEnabled(false);
    m_editExample->setMinimumWidth(m_editExample->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('0'))));
    example->addWidget(m_labelExample);
    example->addWidget(m_editExample);
    outer->addStretch();
    outer->addLayout(m_layoutButtons);
    // Measured before slotComparatorChanged first hides the example row, so the limit leaves room
    // for it when the period or count mode shows it later.
    setMaximumHeight(sizeHint().height());

    // clicked is sent for a choice by the user and not for setChecked, so code that checks a mode
    // has to call slotComparatorChanged itself, as SetDataFromRule does.
    for (QRadioButton* mode : {m_radioDates, m_radioPeriod, m_radioCount})
        connect(mode, &QRadioButton::clicked, this, &CMOXCustomFieldDateTimeMatchDlg::slotComparatorChanged);
    connect(m_comboComparator, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCustomFieldDateTimeMatchDlg::slotComparatorIndexChanged);
    // Without the third entry the index cannot reach kNotSetIndex, so there is no state for this
    // slot to switch.
    if (offerNotSet)
        connect(m_comboModifier, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCustomFieldDateTimeMatchDlg::slotComboIsIsNotChanged);
    for (QComboBox* box : {m_comboPeriod, m_comboDirection, m_comboUnit})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCustomFieldDateTimeMatchDlg::slotTimeOrLastChanged);
    connect(m_editCount, &QLineEdit::textChanged, this, &CMOXCustomFieldDateTimeMatchDlg::slotTimeOrLastChanged);
    slotComparatorChanged();
}

// Sets the state once more before the dialog opens, because the controls are public and may have
// been changed without a signal that leads to a slot.
int CMOXCustomFieldDateTimeMatchDlg::exec() {
    slotComparatorChanged();
    return CMOXCustomFieldMatchDlg::exec();
}

bool CMOXCustomFieldDateTimeMatchDlg::NotSetChosen() const {
    return m_offerNotSet && m_comboModifier->currentIndex() == kNotSetIndex;
}

int CMOXCustomFieldDateTimeMatchDlg::GetRadioComparator() const {
    if (m_radioPeriod->isChecked()) return kModePeriod;
    if (m_radioCount->isChecked()) return kModeCount;
    return kModeDates;
}

// The largest count that is read is 2147483647; 2147483648 does not fit, so the conversion fails
// and gives 0.
int32_t CMOXCustomFieldDateTimeMatchDlg::GetInTheLastValue() const {
    bool ok = false;
    const int value = m_editCount->text().toInt(&ok, 10);
    return ok ? value : 0;
}

void CMOXCustomFieldDateTimeMatchDlg::ShowExample(bool shown) {
    m_lineSeparator->setVisible(shown);
    m_labelExample->setVisible(shown);
    m_editExample->setVisible(shown);
}

// Disables every input first and then enables those of the checked mode, so nothing of the former
// mode stays usable. With no mode checked it falls back to the dates and checks their button. "Is
// not set" is handled last because it overrides whichever mode is checked.
void CMOXCustomFieldDateTimeMatchDlg::slotComparatorChanged() {
    const int comparator = m_comboComparator->currentIndex();
    m_labelAnd->setVisible(comparator == kBetween);
    m_editThrough->setVisible(comparator == kBetween);
    // For "equal to" the time part is left out even in a dialog with time; before, after and
    // between show it.
    m_editFrom->setDisplayFormat(comparator == kEqualTo || !m_includeTime ? m_dateFormat : m_dateTimeFormat);
    for (QWidget* input : std::initializer_list<QWidget*>{m_comboComparator, m_editFrom, m_labelAnd, m_editThrough,
                                                          m_comboPeriod, m_comboDirection, m_editCount, m_comboUnit})
        input->setEnabled(false);
    if (m_radioPeriod->isChecked()) {
        m_comboPeriod->setEnabled(true);
        ShowExample(true);
        slotTimeOrLastChanged();
    } else if (m_radioCount->isChecked()) {
        for (QWidget* input : std::initializer_list<QWidget*>{m_comboDirection, m_editCount, m_comboUnit})
            input->setEnabled(true);
        ShowExample(true);
        // An empty, zero or unreadable count becomes 1 when the mode is entered. Typing in the
        // field does not pass through here, so the user can clear it and enter another number
        // without having it replaced.
        if (GetInTheLastValue() == 0) m_editCount->setText(QStringLiteral("1"));
        slotTimeOrLastChanged();
    } else {
        m_radioDates->setChecked(true);
        for (QWidget* input : std::initializer_list<QWidget*>{m_comboComparator, m_editFrom, m_labelAnd, m_editThrough})
            input->setEnabled(true);
        ShowExample(false);
    }
    // The two slots call each other without going round in a circle: with kNotSetIndex the other
    // one just disables the inputs, and it calls back here for the other positions, where
    // NotSetChosen is false.
    if (NotSetChosen()) {
        ShowExample(false);
        slotComboIsIsNotChanged(kNotSetIndex);
    }
}

// slotComparatorChanged disables the box for a moment, which takes the keyboard focus from it. The
// focus is given back so that the user can go on choosing with the keys.
void CMOXCustomFieldDateTimeMatchDlg::slotComparatorIndexChanged() {
    slotComparatorChanged();
    m_comboComparator->setFocus(Qt::OtherFocusReason);
}

// Disabled inputs keep their values, so leaving "is not set" brings back the former mode with its
// entries. The radio buttons are enabled here because slotComparatorChanged does not touch their
// enabled state.
void CMOXCustomFieldDateTimeMatchDlg::slotComboIsIsNotChanged(int index) {
    if (index != kNotSetIndex) {
        for (QRadioButton* mode : {m_radioDates, m_radioPeriod, m_radioCount}) mode->setEnabled(true);
        slotComparatorChanged();
        return;
    }
    for (QWidget* input : std::initializer_list<QWidget*>{m_radioDates, m_radioPeriod, m_radioCount,
                                                          m_comboComparator, m_editFrom, m_labelAnd, m_editThrough,
                                                          m_comboPeriod, m_comboDirection, m_editCount, m_comboUnit})
        input->setEnabled(false);
    ShowExample(false);
}

// Works out the example span from the current moment: both ends start at now and each case moves
// one or both. It stores nothing; the rule gets the code or the count, not these dates.
void CMOXCustomFieldDateTimeMatchDlg::slotTimeOrLastChanged() {
    CVRDateTime start = CVRDateTime::Now(), end = CVRDateTime::Now();
    const int mode = GetRadioComparator();
    if (mode == kModePeriod) {
        const int position = m_comboPeriod->currentIndex() + m_hourOffset;
        const int16_t code = position >= 0 && position < kPeriodCount ? kPeriodCodes[position] : int16_t(-1);
        switch (code) {
            // Only the start moves back; the end stays at now, unlike the calendar periods below,
            // which set both ends.
            case 5: start.IncrementByHours(-1); break;
            case 0: start.SetToFirstSecondOfTodayLocal(); end.SetToLastSecondOfTodayLocal(); break;
            case 1: start.SetToFirstSecondOfYesterdayLocal(); end.SetToLastSecondOfYesterdayLocal(); break;
            case 2: start.SetToFirstSecondOfThisWeekLocal(); end.SetToLastSecondOfThisWeekLocal(); break;
            case 3: start.SetToFirstSecondOfThisMonthLocal(); end.SetToLastSecondOfThisMonthLocal(); break;
            case 4: start.SetToFirstSecondOfThisYearLocal(); end.SetToLastSecondOfThisYearLocal(); break;
            case 6: start.SetToFirstSecondOfLastWeekLocal(); end.SetToLastSecondOfLastWeekLocal(); break;
            case 7: start.SetToFirstSecondOfLastMonthLocal(); end.SetToLastSecondOfLastMonthLocal(); break;
            case 8: start.SetToFirstSecondOfLastYearLocal(); end.SetToLastSecondOfLastYearLocal(); break;
            case 9: start.SetToFirstSecondOfTomorrowLocal(); end.SetToLastSecondOfTomorrowLocal(); break;
            case 10: start.SetToFirstSecondOfNextWeekLocal(); end.SetToLastSecondOfNextWeekLocal(); break;
            case 11: start.SetToFirstSecondOfNextMonthLocal(); end.SetToLastSecondOfNextMonthLocal(); break;
            case 12: start.SetToFirstSecondOfNextYearLocal(); end.SetToLastSecondOfNextYearLocal(); break;
            default: break;
        }
    } else if (mode == kModeCount) {
        const int n = GetInTheLastValue();
        const bool next = m_comboDirection->currentIndex() == kDirectionNext;
        const int unit = m_comboUnit->currentIndex() + m_hourOffset;
        // Hours count from the present moment: "last 3 hours" at 14:20 runs from 11:20 to 14:20.
        if (unit == kUnitHours) {
            if (next)
                end.IncrementByHours(n);
            else
                start.IncrementByHours(-n);
        } else {
            // Other units start from the whole of today and move one end, so today is part of the
            // span. "Last 3 days" on the 10th runs from the first second of the 7th to the last
            // second of the 10th; "next 3 days" ends on the 13th.
            start.SetToFirstSecondOfTodayLocal();
            end.SetToLastSecondOfTodayLocal();
            CVRDateTime& moved = next ? end : start;
            const int by = next ? n : -n;
            switch (unit) {
                case 1: moved.IncrementByDays(by); break;
                case 2: moved.IncrementByWeeks(by); break;
                case 3: moved.IncrementByMonths(by); break;
                case 4: moved.IncrementByYears(by); break;
                default: break;
            }
        }
    } else {
        // The example is hidden in the dates mode, so its text can stay as it was.
        return;
    }
    CZQString from, through;
    start.GetShortDateTimeLocal(from, false, false);
    end.GetShortDateTimeLocal(through, false, false);
    m_editExample->setText(ToQString(from) + QStringLiteral(" - ") + ToQString(through));
    // The span from its start, not scrolled to its end.
    m_editExample->setCursorPosition(0);
}

// Writes the fields of the checked mode and leaves those of the other modes as the rule held them.
// m_mode is one above the Mode value: dates 1, period 2, count 3. With "is not set" the mode and
// its fields are written all the same. A position outside the code tables leaves m_period or
// m_unit unchanged.
void CMOXCustomFieldDateTimeMatchDlg::GetDataIntoRule(CMOXDateTimeRule& rule, CMOXRule::RuleTypeCategory category,
                                                      uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    const int mode = GetRadioComparator();
    if (mode == kModePeriod) {
        rule.m_mode = 2;
        const int position = m_comboPeriod->currentIndex() + m_hourOffset;
        if (position >= 0 && position < kPeriodCount) rule.m_period = kPeriodCodes[position];
    } else if (mode == kModeCount) {
        rule.m_mode = 3;
        rule.m_count = GetInTheLastValue();
        const int unit = m_comboUnit->currentIndex() + m_hourOffset;
        if (unit >= 0 && unit < kUnitCount)
            rule.m_unit = m_comboDirection->currentIndex() == kDirectionNext ? kSpanNext[unit] : kSpanLast[unit];
    } else {
        rule.m_mode = 1;
        rule.m_comparison = static_cast<int16_t>(m_comboComparator->currentIndex() + 1);
        // The two dates are stored as entered, a reversed "between" too.
        SetFromLocalQDateTime(rule.m_from, m_editFrom->dateTime());
        if (m_comboComparator->currentIndex() == kBetween)
            SetFromLocalQDateTime(rule.m_through, m_editThrough->dateTime());
    }
}

// The radio button is checked before the boxes of its mode are set, because each changed box calls
// slotTimeOrLastChanged, which works by the checked mode. The closing slotComparatorChanged is
// needed since setChecked sends no clicked signal.
void CMOXCustomFieldDateTimeMatchDlg::SetDataFromRule(const CMOXDateTimeRule& rule) {
    const int modifier = rule.m_modifier == 2 ? 2 : (rule.m_modifier == 1 ? 1 : 0);
    // A dialog that does not offer "is not set" has two entries, so a stored modifier of 2 leaves
    // the box as it is.
    if (modifier < m_comboModifier->count()) m_comboModifier->setCurrentIndex(modifier);
    if (rule.m_mode == 3) {
        m_radioCount->setChecked(true);
        m_editCount->setText(QString::number(static_cast<uint32_t>(rule.m_count)));
        // The code tells the direction by the table it is found in. Code 7 is not in kSpanLast but
        // at position 3 of kSpanNext, so it gives "next" and months; without a time of day it is
        // shown at list position 2.
        int unit = PositionOf(kSpanLast, kUnitCount, rule.m_unit);
        int direction = 0;
        if (unit < 0) {
            unit = PositionOf(kSpanNext, kUnitCount, rule.m_unit);
            direction = 1;
        }
        if (unit >= 0) {
            m_comboDirection->setCurrentIndex(direction);
            m_comboUnit->setCurrentIndex(unit - m_hourOffset);
        }
    } else if (rule.m_mode == 2) {
        m_radioPeriod->setChecked(true);
        const int position = PositionOf(kPeriodCodes, kPeriodCount, rule.m_period);
        // An hour code in a dialog without time gives position 0 - 1 = -1, which empties the box.
        // Reading adds the 1 back and finds the same code, so it is kept until the user picks
        // another period.
        if (position >= 0) m_comboPeriod->setCurrentIndex(position - m_hourOffset);
    } else if (rule.m_mode == 1) {
        m_radioDates->setChecked(true);
        // Through the box's own signal, as a choice made by hand. The focus
        // its slot gives the box moves on again when the mode enabling below
        // disables the box for a moment, so the dialog opens on OK.
        if (rule.m_comparison >= 1 && rule.m_comparison <= 4) m_comboComparator->setCurrentIndex(rule.m_comparison - 1);
        QDateTime value;
        // A stored date that cannot be converted is replaced by the present moment in the box.
        m_editFrom->setDateTime(GetQDateTimeLocal(rule.m_from, value) ? value : NowLocal());
        if (rule.m_comparison == 4)
            m_editThrough->setDateTime(GetQDateTimeLocal(rule.m_through, value) ? value : NowLocal());
    } else {
        // A checked button of an exclusive group cannot be unchecked directly, so the
        // exclusiveness is lifted for the moment. After an unknown mode no button is checked, and
        // slotComparatorChanged below then settles on the dates.
        for (QRadioButton* mode : {m_radioDates, m_radioPeriod, m_radioCount}) {
            mode->setAutoExclusive(false);
            mode->setChecked(false);
            mode->setAutoExclusive(true);
        }
    }
    slotComparatorChanged();
}
