// CMOXReportStateActionFilterDlg: "Filter Signature Required States", the
// restriction of a report to the adds and state changes into states that
// require an electronic signature, by users and by date. The report editor
// loads a state history rule into it and, after OK, writes it back; OK
// refuses a user or state choice that no event could pass.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXStateHistoryMatchRule;
class CVRLineEditValidator;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace Ui {
class ReportStateActionFilter {
public:
    QGroupBox* m_groupUsers = nullptr;
    QLabel* m_labelUserIsIsNot = nullptr;
    QComboBox* m_comboUserIsIsNot = nullptr;
    QRadioButton* m_radioCurrentUser = nullptr;
    QRadioButton* m_radioAllUsers = nullptr;
    QRadioButton* m_radioSelectedUsers = nullptr;
    QListWidget* m_listUsers = nullptr;
    QPushButton* m_buttonSelectAllUsers = nullptr;
    QPushButton* m_buttonSelectNoneUsers = nullptr;
    QGroupBox* m_groupActions = nullptr;
    QLabel* m_labelStateIsIsNot = nullptr;
    QComboBox* m_comboStateIsIsNot = nullptr;
    QRadioButton* m_radioAllESigStates = nullptr;
    QRadioButton* m_radioSelectedStates = nullptr;
    QListWidget* m_listStates = nullptr;
    QPushButton* m_buttonSelectAllStates = nullptr;
    QPushButton* m_buttonSelectNoneStates = nullptr;
    QGroupBox* m_groupDates = nullptr;
    QLabel* m_labelDateOfEvent = nullptr;
    QComboBox* m_comboIsIsNot = nullptr;
    QRadioButton* m_radioAllDates = nullptr;
    QRadioButton* m_radioSelectedDates = nullptr;
    QComboBox* m_comboComparator = nullptr;
    QDateTimeEdit* m_dtStart = nullptr;
    QLabel* m_labelThrough = nullptr;
    QDateTimeEdit* m_dtEnd = nullptr;
    QRadioButton* m_radioSpecificDate = nullptr;
    QComboBox* m_comboSpecificDate = nullptr;
    QRadioButton* m_radioInTheLastDates = nullptr;
    QComboBox* m_comboLastNext = nullptr;
    QLineEdit* m_editInTheLast = nullptr;
    QComboBox* m_comboInTheLast = nullptr;
    QFrame* m_lineExampleSeperator = nullptr;
    QLabel* m_labelExample = nullptr;
    QLineEdit* m_lineEditExample = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui


class CMOXReportStateActionFilterDlg : public CMOXDialog, public Ui::ReportStateActionFilter {
    Q_OBJECT

public:
    static constexpr int kDialogType = 228;

    CMOXReportStateActionFilterDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXReportStateActionFilterDlg() override;

    // A null rule changes nothing.
    void SetDataFromRule(const CMOXStateHistoryMatchRule* rule);
    void GetDataIntoRule(CMOXStateHistoryMatchRule* rule);
    void accept() override;

public slots:
    void slotCurrentUserToggled(bool checked);
    void slotAllUsersToggled(bool checked);
    void slotSelectedUsersToggled(bool checked);
    void slotMirrorUserSelectionToList();
    void slotSelectAllUsers();
    void slotSelectNoneUsers();
    void slotAllESigStatesToggled(bool checked);
    void slotSelectedStatesToggled(bool checked);
    void slotMirrorStateSelectionToList();
    void slotSelectAllStates();
    void slotSelectNoneStates();
    void slotAllDatesToggled(bool checked);
    void slotSelectedDatesToggled(bool checked);
    void slotSpecificDateToggled(bool checked);
    void slotInTheLastDatesToggled(bool checked);
    void slotComparatorIndexChanged();
    void slotTimeOrLastChange();

private:
    void Initialize();
    void SetUserListEnabled(bool enabled);
    void SetStateListEnabled(bool enabled);
    // The date controls of a date mode (0 all, 1 compared, 2 period, 3 relative).
    void ShowDateMode(int mode);
    void RefillUserCombo(const char* const* items);

    std::unique_ptr<CVRLineEditValidator> m_validator;
    uint32_t m_userRuleId = 0xFFFFFFFFu;
    uint32_t m_dateRuleId = 0xFFFFFFFFu;
};
