/*
 * Names the controls of a date and time value and arranges them in two grids supplied by the
 * caller. The group boxes are only named, so the caller has to place them.
 */
#include "gui/admin/customfields/MOXDateTimeValueControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <utility>

#include "gui/framework/widgets/CVRQCalendarCtrl.h"

void MOXDateTimeValueControls::PlaceInGrids(QGridLayout* dates, QGridLayout* times) const {
    // Every pointer here is dereferenced in the loop below, so all sixteen controls must exist
    // before the call. Converting them to QObject* needs the complete widget classes, hence the
    // includes.
    const std::pair<QObject*, const char*> named[] = {
        {m_groupDate, "m_groupDate"},
        {m_radioDateSpecific, "m_radioDateSpecific"},
        {m_editDateSpecific, "m_editDateSpecific"},
        {m_radioDateRelative, "m_radioDateRelative"},
        {m_editDateRelative, "m_editDateRelative"},
        {m_comboDateRelative, "m_comboDateRelative"},
        {m_labelDateRelative, "m_labelDateRelative"},
        {m_radioDateCurrent, "m_radioDateCurrent"},
        {m_radioDateNotSet, "m_radioDateNotSet"},
        {m_groupTime, "m_groupTime"},
        {m_radioTimeSpecific, "m_radioTimeSpecific"},
        {m_editTimeSpecific, "m_editTimeSpecific"},
        {m_radioTimeRelative, "m_radioTimeRelative"},
        {m_editTimeRelative, "m_editTimeRelative"},
        {m_labelTimeRelative, "m_labelTimeRelative"},
        {m_radioTimeCurrent, "m_radioTimeCurrent"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
    dates->addWidget(m_radioDateSpecific, 0, 0);
    // The date grid has four columns: this editor starts at column 1 and spans three, ending level
    // with the offset's label in column 3.
    dates->addWidget(m_editDateSpecific, 0, 1, 1, 3);
    dates->addWidget(m_radioDateRelative, 1, 0);
    dates->addWidget(m_editDateRelative, 1, 1);
    dates->addWidget(m_comboDateRelative, 1, 2);
    dates->addWidget(m_labelDateRelative, 1, 3);
    dates->addWidget(m_radioDateCurrent, 2, 0, 1, 4);
    dates->addWidget(m_radioDateNotSet, 3, 0, 1, 4);
    // Radio buttons exclude each other within one parent widget, so the two grids need different
    // parents for date and time to be chosen independently.
    times->addWidget(m_radioTimeSpecific, 0, 0);
    times->addWidget(m_editTimeSpecific, 0, 1, 1, 2);
    times->addWidget(m_radioTimeRelative, 1, 0);
    times->addWidget(m_editTimeRelative, 1, 1);
    times->addWidget(m_labelTimeRelative, 1, 2);
    times->addWidget(m_radioTimeCurrent, 2, 0, 1, 3);
}
