// CMOXReportEventFilterDlg: what the report editor's event filter dialogs
// share ("Filter By Action" and "Filter Signature Required States"): the
// users group beside the dialog's own subject group, the dates group below
// them with its example, and OK and Cancel; the user and date conditions of
// the rule the dialog edits, read in and written back with their record
// ids; and OK's refusal of a user choice that no event could pass.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXDateTimeRule;
class CMOXUserRule;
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

class CMOXReportEventFilterDlg : public CMOXDialog {
    Q_OBJECT

public:
    ~CMOXReportEventFilterDlg() override;

    QGroupBox* m_groupUsers = nullptr;
    QLabel* m_labelUserIsIsNot = nullptr;
    QComboBox* m_comboUserIsIsNot = nullptr;
    QRadioButton* m_radioCurrentUser = nullptr;
    QRadioButton* m_radioAllUsers = nullptr;
    QRadioButton* m_radioSelectedUsers = nullptr;
    QListWidget* m_listUsers = nullptr;
    QPushButton* m_buttonSelectAllUsers = nullptr;
    QPushButton* m_buttonSelectNoneUsers = nullptr;
    QGroupBox* m_groupActions = nullptr;  // the subject group, built by the dialog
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

public slots:
    void slotCurrentUserToggled(bool checked);
    void slotAllUsersToggled(bool checked);
    void slotSelectedUsersToggled(bool checked);
    void slotMirrorUserSelectionToList();
    void slotSelectAllUsers();
    void slotSelectNoneUsers();
    void slotAllDatesToggled(bool checked);
    void slotSelectedDatesToggled(bool checked);
    void slotSpecificDateToggled(bool checked);
    void slotInTheLastDatesToggled(bool checked);
    void slotComparatorIndexChanged();
    void slotTimeOrLastChange();

protected:
    CMOXReportEventFilterDlg(CMOXClientDoc* doc, int dialogType, QWidget* parent);

    // The form around the subject group, which `buildSubject` makes into
    // m_groupActions (the dialog's own tab order is set after).
    void BuildForm(const char* objectName, const char* accessibleName, const char* accessibleDescription,
                   const std::function<void()>& buildSubject);
    // Fills the users (inactive ones too when asked) and the date choices,
    // wires both groups and OK and Cancel; all users and all dates chosen.
    void InitializeUsersAndDates(const QString& title, bool withServerEntry);

    void LoadUserAndDateRules(const CMOXUserRule& user, const CMOXDateTimeRule& date);
    void StoreUserAndDateRules(CMOXUserRule& user, CMOXDateTimeRule& date) const;
    // The user choice no event could pass, as the refusal names it; empty
    // when some could.
    QString UserRestriction() const;
    // The same for a check list of subjects ("is in list" or not).
    static QString ListRestriction(const QComboBox* isIsNot, const QListWidget* list);
    void RefuseRestriction(const QString& text);

    // Builders of the form's controls, named for accessibility.
    static QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, const char* accessible,
                                   const char* description);
    static QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, const char* accessible,
                                   const char* description);
    static QComboBox* MakeCombo(QWidget* parent, const char* name, const char* accessible, const char* description);
    static QListWidget* MakeList(QWidget* parent, const char* name, const char* accessible, const char* description);
    static void CheckAll(QListWidget* list, bool checked);
    // A check list and its two buttons, usable or greyed.
    static void SetCheckListEnabled(QListWidget* list, QPushButton* all, QPushButton* none, bool enabled);
    static QString Tr(const char* text);

private:
    // The date controls of a date mode (0 all, 1 compared, 2 period, 3 relative).
    void ShowDateMode(int mode);
    void RefillUserCombo(const char* const* items);

    std::unique_ptr<CVRLineEditValidator> m_validatorInTheLast;
    uint32_t m_userRuleId = 0xFFFFFFFFu;
    uint32_t m_dateRuleId = 0xFFFFFFFFu;
};
