// CMOXAddEditTriggerActionDlg: adds one action to a trigger or edits one.
// It offers only the kinds of action that fit the trigger (before or after
// its event, the event, code review or not, personal notification or not),
// one parameter page per kind, and on OK builds a new action of the chosen
// kind. The caller's slot then holds the new action (the caller owns it)
// and the edited one is deleted; after Cancel the slot is unchanged.
//
// CMOXAddEditTriggerActionDlg.cpp holds the frame and the deny, comment,
// script and state pages; CMOXAddEditTriggerActionDlgPages.cpp the e-mail and
// custom field pages.
#pragma once

#include <QLocale>
#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXCustomField;
class CMOXTriggerAction;
class CMOXTriggerCustomFieldAction;
class CMOXTriggerEmailAction;
class CMOXUserDetail;
class CQtLengthValidator;
class CVRLineEditNumericRangeValidator;
class CVRLineEditValidator;
class CVRQCalendarCtrl;
class CVRQMultiFunctionComboBox;
class CVRTextEdit;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;
class QWidget;

class CMOXAddEditTriggerActionDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Pages of the parameter stack: the action kind less one.
    enum Page { kPageDeny = 0, kPageComment = 1, kPageScript = 2, kPageEmail = 3, kPageCustomField = 4, kPageState = 5 };
    // The relative time is kept in minutes in 32 bits: hours beyond this
    // cannot be stored.
    static constexpr int32_t kMaxRelativeHours = 2147483647 / 60;

    CMOXAddEditTriggerActionDlg(CMOXClientDoc* doc, QWidget* parent, bool beforeEvent, bool personal,
                                CMOXTriggerAction** action, bool commitChangelist, bool moveRepository,
                                bool preRebase, bool prePromote, bool preRollbackRebase, bool preRollbackPromote,
                                bool codeReview, bool codeReviewFile);
    ~CMOXAddEditTriggerActionDlg() override;

    void Init();
    void PopulateActionToEditValues();
    // The active users' names (and an inactive one named exactly so), in
    // the cache's order; the caller owns the list.
    CZQStringList* BuildMOXUserList(const CZQString& name) const;
    const CMOXUserDetail* GetUserDetailFromUserName(const CZQString& name) const;

    CMOXTriggerAction* m_pNewTriggerAction = nullptr;

    // ---- form ----
    QLabel* m_plabelAction = nullptr;
    QComboBox* m_pcomboAction = nullptr;
    QGroupBox* m_pgroupParameters = nullptr;
    QStackedWidget* m_pstackParameters = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;
    // deny, comment, script, state
    QLabel* m_plabelDenyInfo = nullptr;
    CVRTextEdit* m_peditDenyMessage = nullptr;
    QComboBox* m_pcomboSetAppend = nullptr;
    CVRTextEdit* m_peditActionComment = nullptr;
    QLineEdit* m_peditExecutable = nullptr;
    QComboBox* m_pcomboState = nullptr;
    CVRTextEdit* m_peditStateComment = nullptr;
    // e-mail
    QCheckBox* m_pcheckboxCurrentUser = nullptr;
    QCheckBox* m_pcheckboxMOXUser = nullptr;
    CVRQMultiFunctionComboBox* m_pmultifunctioncomboboxMOXUser = nullptr;
    QCheckBox* m_pcheckboxLastUser = nullptr;
    CVRQMultiFunctionComboBox* m_pmultifunctioncomboboxLastUser = nullptr;
    QCheckBox* m_pcheckboxAuthors = nullptr;
    QCheckBox* m_pcheckboxReviewers = nullptr;
    QComboBox* m_pcomboReviewers = nullptr;
    QCheckBox* m_pcheckboxCustomfFieldUser = nullptr;
    CVRQMultiFunctionComboBox* m_pmultifunctioncomboboxCustomFieldUser = nullptr;
    QCheckBox* m_pcheckboxEmailAddress = nullptr;
    QLineEdit* m_plineeditEmail = nullptr;
    QCheckBox* m_pcheckConsolidateEmail = nullptr;
    QPushButton* m_pbuttonEditEmailTemplate = nullptr;
    // custom field
    QStackedWidget* m_pstackCustomFields = nullptr;
    QWidget* m_pageCFContent = nullptr;
    QWidget* m_pageNoCFDefinitions = nullptr;
    QLabel* m_labelNoCFDefinitions = nullptr;
    QComboBox* m_pcomboCustomField = nullptr;
    QStackedWidget* m_pstackCFValue = nullptr;
    QLineEdit* m_peditCFLineEditValue = nullptr;
    QLabel* m_labelInputRestrictions = nullptr;
    QComboBox* m_pcomboCFListValue = nullptr;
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
    QComboBox* m_pcomboCFCheckBoxValue = nullptr;

public slots:
    void accept() override;
    void slotSetCurrentStackIndex(int index);
    void slotMOXUserToggled();
    void slotLastUserToggled();
    void slotCustomFieldUserToggled();
    void slotReviewersToggled();
    void slotEmailAddressToggled();
    void slotEditEmailTemplate();
    void slotCustomFieldChanged();
    void slotToggleDateOptions();
    void slotToggleTimeOptions();

private:
    void BuildForm();
    QWidget* BuildEmailPage();
    QWidget* BuildCustomFieldPage();
    void InitActionChoice();
    void InitStateList();
    void InitEmailPage();
    void InitCustomFieldPage();
    void InitDenyHint();
    void PopulateEmailPage(const CMOXTriggerEmailAction& action);
    void PopulateCustomFieldPage(CMOXTriggerCustomFieldAction& action);
    // The e-mail and custom field actions; null (a message shown) when the
    // page's input is refused.
    CMOXTriggerAction* BuildEmailAction();
    CMOXTriggerAction* BuildPersonalEmailAction();
    CMOXTriggerAction* BuildCustomFieldAction();
    // Appends the recipients of the selected users; true when one of them
    // has no address.
    bool AddSelectedUsers(class CMOXMailRecipientList& list);
    void ApplyTemplateState(CMOXTriggerEmailAction& action);
    const CMOXCustomField* CurrentCustomField() const;
    // The entries show the values and keep their own bytes (keep: the one to
    // select, added when the list lacks it).
    void FillListValues(const CMOXCustomField& field, const CZQString& keep, bool keepGiven);
    bool EmailRecipientOptionChecked() const;

    bool m_beforeEvent;
    bool m_personal;
    CMOXTriggerAction** m_editedAction;
    CQtLengthValidator* m_textValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_intValidator = nullptr;
    CVRLineEditValidator* m_decimalValidator = nullptr;
    QLocale m_numberLocale;
    bool m_templateHtml = false;
    bool m_templateMultipleRecipients = false;
    bool m_templatesEdited = false;
    CZQString m_templateSubject;
    CZQString m_templateBody;
    CZQString m_templateFileList;
    bool m_commitChangelist;
    bool m_moveRepository;
    bool m_preRebase;
    bool m_prePromote;
    bool m_preRollbackRebase;
    bool m_preRollbackPromote;
    bool m_codeReview;
    bool m_codeReviewFile;
};
