#include "gui/admin/login/CMOXChangePasswordDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"

namespace {

constexpr int kMaxPasswordLength = 128;

// The password the connection holds.
CZQString ConnectionPassword(CMOXComms& comms) {
    CZQString address, key, user, password, description;
    int64_t port = 0;
    bool sso = false, exAuth = false, compress = false;
    comms.GetConnectionParameters(address, port, key, user, password, description, sso, exAuth, compress);
    return password;
}

}  // namespace

CMOXChangePasswordDlg::CMOXChangePasswordDlg(CMOXClientDoc* doc, QWidget* parent, bool mustDiffer)
    : CMOXDialog(doc, kMOXDialogType_ChangePasswordDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_validator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxPasswordLength)),
      m_mustDiffer(mustDiffer) {
    setModal(true);
    setObjectName(QStringLiteral("ChangePassword"));
    setAccessibleName(QStringLiteral("Change Password dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to change password"));
    resize(324, 132);
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_peditOriginalPassword = AddRow(grid, 0, "m_labelOriginalPassword", "C&urrent password:",
                                     "m_peditOriginalPassword", "Current password");
    m_peditNewPassword = AddRow(grid, 1, "m_labelNewPassword", "&New password:", "m_peditNewPassword", "New password");
    m_peditConfirmPassword = AddRow(grid, 2, "m_labelConfirmPassword", "&Confirm new password:",
                                    "m_peditConfirmPassword", "Confirm new password");
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    m_buttonOK = new QPushButton(QStringLiteral("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAccessibleName(QStringLiteral("ok push button"));
    m_buttonOK->setAccessibleDescription(QStringLiteral("Save changes to change password"));
    m_buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(QStringLiteral("cancel push button"));
    m_buttonCancel->setAccessibleDescription(QStringLiteral("Cancel changes to change password"));
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) {
        button->setMinimumSize(80, 25);
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    m_buttonOK->setDefault(true);
    outer->addLayout(buttons);
    connect(m_buttonOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    setWindowTitle(QStringLiteral("Change Password"));
    if (g_ppixmapChangePassword) {
        QIcon icon(*g_ppixmapChangePassword);
        if (g_ppixmapChangePassword2x) icon.addPixmap(*g_ppixmapChangePassword2x);
        setWindowIcon(icon);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    m_fixedHeight = true;
}

QLineEdit* CMOXChangePasswordDlg::AddRow(QGridLayout* grid, int row, const char* labelName, const char* label,
                                         const char* fieldName, const char* name) {
    auto* text = new QLabel(QString::fromUtf8(label), this);
    text->setObjectName(QString::fromLatin1(labelName));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(fieldName));
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumSize(150, 20);
    field->setValidator(m_validator);
    field->setAccessibleName(QString::fromUtf8(name) + QStringLiteral(" editable text"));
    field->setAccessibleDescription(QStringLiteral("Enter ") + QString::fromUtf8(name));
    text->setBuddy(field);
    grid->addWidget(text, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

void CMOXChangePasswordDlg::SetOriginalPassword(const CZQString& text) { m_peditOriginalPassword->setText(ToQString(text)); }
void CMOXChangePasswordDlg::SetNewPassword(const CZQString& text) { m_peditNewPassword->setText(ToQString(text)); }
void CMOXChangePasswordDlg::SetConfirmPassword(const CZQString& text) { m_peditConfirmPassword->setText(ToQString(text)); }
CZQString CMOXChangePasswordDlg::GetOriginalPassword() const { return CZQStringFromQString(m_peditOriginalPassword->text()); }
CZQString CMOXChangePasswordDlg::GetNewPassword() const { return CZQStringFromQString(m_peditNewPassword->text()); }
CZQString CMOXChangePasswordDlg::GetConfirmPassword() const { return CZQStringFromQString(m_peditConfirmPassword->text()); }

void CMOXChangePasswordDlg::accept() {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) {
        reject();
        return;
    }
    const CZQString original = GetOriginalPassword();
    const CZQString newPassword = GetNewPassword();
    if (!(original == ConnectionPassword(*comms))) {
        VRMessageBox("The input current password is incorrect.", this, QMessageBox::NoIcon);
        return;
    }
    if (!(newPassword == GetConfirmPassword())) {
        VRMessageBox("Your new password does not match the confirmation password.", this, QMessageBox::NoIcon);
        return;
    }
    // An empty new password passes: the server's password rules decide
    // whether an account may have one.
    CZQString stripped(newPassword);
    stripped.StripWhiteSpace();
    if (stripped.GetLength() != newPassword.GetLength()) {
        VRMessageBox("Invalid whitespace characters in your new password.", this, QMessageBox::NoIcon);
        return;
    }
    if (original.Compare(newPassword, true) != 0) {
        QDialog::accept();
        return;
    }
    if (m_mustDiffer) {
        VRMessageBox("Your new password is same as the old one. Please enter a different password.", this,
                     QMessageBox::NoIcon);
        m_peditNewPassword->setFocus();
        return;
    }
    if (VRMessageBoxYesNo("Your new password is same as the old one. Are you sure you want to continue?", this,
                          true, CZQString("Change Password"), QMessageBox::Warning))
        QDialog::accept();
    else
        m_peditNewPassword->setFocus();
}
