// CMOXCustomFieldDateTimeMatchDlg: the rule dialog of one date restriction
// (a CMOXDateTimeRule). A modifier (is, is not, and "is not set" when
// offered) and one of three ways to give the dates:
//
//   A  a comparison with one or two dates (equal to, before, after, between)
//   B  a named period around now (today, last week, next month, ...)
//   C  a count of units back or forward from now (in the last 3 days)
//
// Without a time of day the period and unit boxes start at "today" and
// "days"; the rule codes stay those of a dialog with time (the hour offset
// maps list positions to codes and back). B and C show the span they stand
// for as an example. The dialog checks nothing: OK always accepts.
#pragma once

#include <cstdint>

#include <QString>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"

class CMOXDateTimeRule;
class CVRLineEditValidator;
class QDateTimeEdit;
class QFrame;
class QRadioButton;

extern const char* const gslistComboDateTimeEqualityComparator[];
extern const char* const gslistComboSpecificTimes[];
extern const char* const gslistComboInTheLast[];
extern const char* const gsListComboLastNext[];

class CMOXCustomFieldDateTimeMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    enum Comparator { kEqualTo = 0, kBefore = 1, kAfter = 2, kBetween = 3 };
    enum Mode { kModeDates = 0, kModePeriod = 1, kModeCount = 2 };

    CMOXCustomFieldDateTimeMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                    bool firstFlag, bool offerNotSet, bool includeTime);

    void SetDataFromRule(const CMOXDateTimeRule& rule);
    void GetDataIntoRule(CMOXDateTimeRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    // 0 for mode A (or none checked), 1 for B, 2 for C.
    int GetRadioComparator() const;
    // The count as a signed 32-bit number; 0 when empty or not one.
    int32_t GetInTheLastValue() const;

    QComboBox* m_comboModifier = nullptr;
    QRadioButton* m_radioDates = nullptr;
    QComboBox* m_comboComparator = nullptr;
    QDateTimeEdit* m_editFrom = nullptr;
    QLabel* m_labelAnd = nullptr;
    QDateTimeEdit* m_editThrough = nullptr;
    QRadioButton* m_radioPeriod = nullptr;
    QComboBox* m_comboPeriod = nullptr;
    QRadioButton* m_radioCount = nullptr;
    QComboBox* m_comboDirection = nullptr;
    QLineEdit* m_editCount = nullptr;
    QComboBox* m_comboUnit = nullptr;
    QFrame* m_lineSeparator = nullptr;
    QLabel* m_labelExample = nullptr;
    QLineEdit* m_editExample = nullptr;

public slots:
    int exec() override;
    void slotComparatorChanged();
    void slotComparatorIndexChanged();
    void slotComboIsIsNotChanged(int index);
    void slotTimeOrLastChanged();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionDate"); }

private:
    bool NotSetChosen() const;
    void ShowExample(bool shown);

    bool m_offerNotSet;
    bool m_includeTime;
    int m_hourOffset;
    QString m_dateFormat;
    QString m_dateTimeFormat;
    CVRLineEditValidator* m_countValidator = nullptr;
};
