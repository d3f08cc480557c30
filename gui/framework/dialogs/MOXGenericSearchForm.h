// The generic search form: a check-box list of restrictions, a read-only
// summary sentence, Search and Cancel. The label search, the changelist
// search and the code review filter build on it with texts of their own; the
// form's own texts name label searches.
#pragma once

#include <functional>

class CMOXRuleListWidget;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

class Ui_GenericSearch {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
    // Wires the form into its dialog: the summary read-only, Search
    // accepting, Cancel rejecting, and every change, double click or
    // activation of a restriction row handed to restrictionChanged.
    void ConnectControls(QDialog* dialog, const std::function<void(QListWidgetItem*)>& restrictionChanged);

    QGridLayout* gridLayout = nullptr;
    CMOXRuleListWidget* m_listwidgetRestrictions = nullptr;
    QLabel* m_labelSummary = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonSearch = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class GenericSearch : public Ui_GenericSearch {};
}  // namespace Ui
