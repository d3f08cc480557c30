// The logins the server uses towards the issue trackers on the user's
// behalf, kept only in the user's own record on the server.
//
// CZQProUserSettingsDlg: the Pelcor ALM (Brindel) login, either the user's
// Tavrin MOX login (stored as an empty user name) or an explicit user name
// and password. CMOXExtIssueUserSettingsDlg: the login for the server's
// external issue tracker plug-in, always explicit. Both show the values of
// the current user's details and store them with one request through the
// document on OK; the password is masked, neither field takes more than 128
// characters, and a user name is required for an explicit login.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CVRLineEditValidator;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGridLayout;
class QSpacerItem;

class CZQProUserSettingsDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 128;

    CZQProUserSettingsDlg(CMOXClientDoc* doc, QWidget* parent);
    CZQProUserSettingsDlg(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent);

    QGroupBox* m_pgroupSettings = nullptr;
    QRadioButton* m_pradioMOXDefault = nullptr;
    QRadioButton* m_pradioUserInput = nullptr;
    QLabel* textLabel21 = nullptr;
    QLineEdit* m_plineeditUsername = nullptr;
    QLabel* textLabel22 = nullptr;
    QLineEdit* m_plineeditPassword = nullptr;
    QPushButton* m_pbuttonOk = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;
    // on: the Tavrin MOX login is chosen (both fields emptied and off);
    // otherwise both fields on, filled with the stored login.
    void slotMOXDefaultRadioButtonToggled(bool on);

protected:
    void BuildForm();
    virtual void InitializeCtrls();
    // The fields refused: a message, and false.
    bool RefuseEmptyUserName();

    CVRLineEditValidator* m_passwordValidator = nullptr;
    CVRLineEditValidator* m_userNameValidator = nullptr;
    QGridLayout* m_groupGrid = nullptr;
    QSpacerItem* m_indent = nullptr;

private:
    void Construct();
};

class CMOXExtIssueUserSettingsDlg : public CZQProUserSettingsDlg {
    Q_OBJECT

public:
    CMOXExtIssueUserSettingsDlg(CMOXClientDoc* doc, QWidget* parent);

public slots:
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override;
    void InitializeCtrls() override;
};
