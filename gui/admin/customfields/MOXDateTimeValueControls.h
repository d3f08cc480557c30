// The controls of a date and time value that the custom field dialog (its
// default) and the trigger action dialog (the value an action sets) both
// hold: the date as a specific date, an offset in units, the current date or
// not set; the time as a specific time, an offset in hours or the current
// time. Each dialog creates them with its own names and texts.
#pragma once

class CVRQCalendarCtrl;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

class MOXDateTimeValueControls {
public:
    QGroupBox* m_groupDate = nullptr;
    QRadioButton* m_radioDateSpecific = nullptr;
    CVRQCalendarCtrl* m_editDateSpecific = nullptr;
    QRadioButton* m_radioDateRelative = nullptr;
    QLineEdit* m_editDateRelative = nullptr;
    QComboBox* m_comboDateRelative = nullptr;
    QLabel* m_labelDateRelative = nullptr;
    QRadioButton* m_radioDateCurrent = nullptr;
    QRadioButton* m_radioDateNotSet = nullptr;
    QGroupBox* m_groupTime = nullptr;
    QRadioButton* m_radioTimeSpecific = nullptr;
    QTimeEdit* m_editTimeSpecific = nullptr;
    QRadioButton* m_radioTimeRelative = nullptr;
    QLineEdit* m_editTimeRelative = nullptr;
    QLabel* m_labelTimeRelative = nullptr;
    QRadioButton* m_radioTimeCurrent = nullptr;

    // The created controls into their groups' grids: four date rows (the
    // specific date, the offset with its unit and label, current, not set)
    // and three time rows (the specific time, the offset with its label,
    // current). Each control takes its member's name as its object name.
    void PlaceInGrids(QGridLayout* dates, QGridLayout* times) const;
};
