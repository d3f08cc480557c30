// The Qt-valued members of the history match rules, as free functions: the
// list widgets of the action filter dialogs. Each item carries its event
// type or state record id as user data (Qt::UserRole).
#pragma once

#include <QString>

class QListWidget;
class CMOXFieldDisplayNameList;
class CMOXStateList;

// Fills the widget with the reportable event types in the editors' order,
// the term codes replaced through the names (null: the built-in names); the
// short list of code review coverage when asked. Null widget: nothing.
void PopulateListWidgetWithReportableEvents(QListWidget* widget, const CMOXFieldDisplayNameList* names,
                                            bool codeReviewCoverage);
// Appends one item with the UTF-8 text and the type as user data.
void AddEventToListWidget(QListWidget* widget, const char* text, int type);

// Fills the widget with the states, in list order, that require an
// electronic signature; empty without a state list. Null widget: nothing.
void PopulateListWidgetWithESigStates(QListWidget* widget, const CMOXStateList* states);
// Appends one item with the text and the state's record id as user data.
void AddStateToListWidget(QListWidget* widget, const QString& text, unsigned int stateID);
