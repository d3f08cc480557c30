// CMOXTriggerEditEmailTemplateDlg: the message of one e-mail action of a
// trigger or of a personal e-mail notification: subject, body and per-file
// list templates, one e-mail for all recipients or one each, plain or HTML.
// The two combo boxes offer the field codes each template may hold; Insert
// puts the chosen code into the template (the body's Insert into the subject
// or the body, whichever was edited last). OK writes the form into the
// action, Cancel leaves it untouched; nothing is sent to the server here.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXTriggerEmailAction;
class MOXTextEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

class CMOXTriggerEditEmailTemplateDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The body is refused from this many UTF-16 units on.
    static constexpr int kMaxBodyLength = 10240;

    // personal: the action belongs to a personal notification (no recipient
    // options); codeReview: to a trigger on a code review (file) event.
    CMOXTriggerEditEmailTemplateDlg(CMOXClientDoc* doc, QWidget* parent, CMOXTriggerEmailAction* action,
                                    bool personal, bool codeReview);
    ~CMOXTriggerEditEmailTemplateDlg() override;

    void GetTriggerEmailActionToDlg();
    void GetTriggerEmailActionFromDlg();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* m_tab = nullptr;
    QWidget* m_tabEmailTemplate = nullptr;
    QLabel* m_labelSubject = nullptr;
    QLineEdit* m_editSubject = nullptr;
    QLabel* m_labelBody = nullptr;
    MOXTextEdit* m_editBody = nullptr;
    QComboBox* m_comboBodyFieldCodes = nullptr;
    QPushButton* m_buttonInsertBody = nullptr;
    QWidget* m_tabFileList = nullptr;
    QLabel* m_labelFileList = nullptr;
    QTextEdit* m_editFileList = nullptr;
    QComboBox* m_comboFileListFieldCodes = nullptr;
    QPushButton* m_buttonInsertFileList = nullptr;
    QGroupBox* m_groupRecipientList = nullptr;
    QRadioButton* m_radioMultipleRecipients = nullptr;
    QRadioButton* m_radioSingleRecipient = nullptr;
    QCheckBox* m_checkSendAsHTML = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void changeBodyFormat();
    void slotButtonInsertBody();
    void slotButtonInsertFileList();
    void slotEditSubjectLostFocus();
    void slotEditBodyLostFocus();

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();

    CMOXTriggerEmailAction* m_action;
    bool m_personal;
    bool m_codeReview;
    // Low byte 1: the body was edited last; high byte 1: the subject.
    uint16_t m_lastEdited = 0;
};
