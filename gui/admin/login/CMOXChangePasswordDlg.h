// CMOXChangePasswordDlg: asks the logged-in user for the current password, a
// new password and its confirmation, and checks them before it closes with
// Accepted (the current one must be the connection's, the two new ones
// equal, without surrounding white space; with the must-differ flag the new
// one may not equal the current one, ignoring case). It sends nothing and
// keeps no copy of the passwords: its caller reads the new one.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CVRLineEditValidator;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXChangePasswordDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXChangePasswordDlg(CMOXClientDoc* doc, QWidget* parent, bool mustDiffer);

    void SetOriginalPassword(const CZQString& text);
    void SetNewPassword(const CZQString& text);
    void SetConfirmPassword(const CZQString& text);
    CZQString GetOriginalPassword() const;
    CZQString GetNewPassword() const;
    CZQString GetConfirmPassword() const;

    QLineEdit* m_peditOriginalPassword = nullptr;
    QLineEdit* m_peditNewPassword = nullptr;
    QLineEdit* m_peditConfirmPassword = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    // A label and its password field; the field's accessible texts are
    // made from name.
    QLineEdit* AddRow(class QGridLayout* grid, int row, const char* labelName, const char* label,
                      const char* fieldName, const char* name);

    CVRLineEditValidator* m_validator;
    bool m_mustDiffer;
};
