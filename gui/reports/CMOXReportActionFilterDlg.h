// CMOXReportActionFilterDlg: "Filter By Action", the restriction of a report
// to the history events that certain users performed, of certain kinds, on
// certain dates. The report editor loads a history match rule into it and,
// after OK, writes it back; OK refuses a user or action choice that no event
// could pass. The code review coverage form offers only the coverage event
// types and no "All actions" choice.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXHistoryMatchRule;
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
class ReportActionFilter {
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
    QLabel* m_labelActionIsIsNot = nullptr;
    QComboBox* m_comboActionIsIsNot = nullptr;
    QRadioButton* m_radioAllChangeActions = nullptr;
    QRadioButton* m_radioAllActions = nullptr;
    QRadioButton* m_radioSelectedActions = nullptr;
    QListWidget* m_listActions = nullptr;
    QPushButton* m_buttonSelectAllActions = nullptr;
    QPushButton* m_buttonSelectNoneActions = nullptr;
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


class CMOXReportActionFilterDlg : public CMOXDialog, public Ui::ReportActionFilter {
    Q_OBJECT

public:
    static constexpr int kDialogType = 131;

    CMOXReportActionFilterDlg(CMOXClientDoc* doc, QWidget* parent, bool codeReviewCoverage);
    ~CMOXReportActionFilterDlg() override;

    // A null rule changes nothing.
    void SetDataFromRule(const CMOXHistoryMatchRule* rule);
    void GetDataIntoRule(CMOXHistoryMatchRule* rule);
    void accept() override;

public slots:
    void slotCurrentUserToggled(bool checked);
    void slotAllUsersToggled(bool checked);
    void slotSelectedUsersToggled(bool checked);
    void slotMirrorUserSelectionToList();
    void slotSelectAllUsers();
    void slotSelectNoneUsers();
    void slotAllChangeActionsToggled(bool checked);
    void slotAllActionsToggled(bool checked);
    void slotSelectedActionsToggled(bool checked);
    void slotMirrorActionSelectionToList();
    void slotSelectAllActions();
    void slotSelectNoneActions();
    void slotAllDatesToggled(bool checked);
    void slotSelectedDatesToggled(bool checked);
    void slotSpecificDateToggled(bool checked);
    void slotInTheLastDatesToggled(bool checked);
    void slotComparatorIndexChanged();
    void slotTimeOrLastChange();

private:
    void Initialize();
    void SetUserListEnabled(bool enabled);
    void SetActionListEnabled(bool enabled);
    // The date controls of a date mode (0 all, 1 compared, 2 period, 3 relative).
    void ShowDateMode(int mode);
    void RefillUserCombo(const char* const* items);

    std::unique_ptr<CVRLineEditValidator> m_validatorInTheLast;
    bool m_bCodeReviewCoverage = false;
    // The rule's user and date conditions keep their record ids.
    uint32_t m_nUserRuleRecordID = 0xFFFFFFFFu;
    uint32_t m_nDateRuleRecordID = 0xFFFFFFFFu;
};
