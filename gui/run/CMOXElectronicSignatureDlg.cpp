/*
 * Collects a name, password and reason in a modal form, has the server validate them and holds the
 * resulting signature until the caller takes it. Construction only lays out the widgets; exec()
 * first runs InitializeCtrls, which applies the mainline's options and connects the buttons, so it
 * has to come before any use of the form. Each press of Sign goes through accept(), which keeps
 * the server's returned value, the logged-off flag and the last failure in members, so they
 * outlive a refused try. MOXObtainSignatureForState decides whether a state needs the form at all
 * and turns its outcome into a status.
 */
#include "gui/run/CMOXElectronicSignatureDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/records/CEmailTemplate.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXSignatureReasonRequiredText = "A reason is required for this signature.";
const char* const kMOXSignatureErrorPrefix = "Error validating signature components: ";

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("MOXElectronicSignature", text); }

// Hands the same widget back, so that creating and naming it fit in one expression. Callers pass
// the untranslated texts, since both go through Tr here.
template <typename W>
W* Accessible(W* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
    return widget;
}

}  // namespace

CMOXElectronicSignatureDlg::CMOXElectronicSignatureDlg(CMOXClientDoc* doc, QWidget* parent,
                                                       const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_ElectronicSignatureDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline) {
    setModal(true);
    BuildForm();
}

// Defaulted here because the header only declares CElectronicSignature, and the unique_ptr member
// needs the complete type to delete it.
CMOXElectronicSignatureDlg::~CMOXElectronicSignatureDlg() = default;

void CMOXElectronicSignatureDlg::BuildForm() {
    setObjectName(QStringLiteral("MOXElectronicSignature"));
    resize(361, 341);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_editUsername = Accessible(new QLineEdit(this), "Username", "Username of current user");
    m_labelUsername = new QLabel(Tr("&Username:"), this);
    m_labelUsername->setBuddy(m_editUsername);
    m_editPassword = Accessible(new QLineEdit(this), "Password", "Password of current user");
    m_labelPassword = new QLabel(Tr("&Password:"), this);
    m_labelPassword->setBuddy(m_editPassword);
    m_editReason = Accessible(new QTextEdit(this), "Reason for change", "Reason for change");
    // Tab moves on to the next control instead of typing a tab into the reason.
    m_editReason->setTabChangesFocus(true);
    m_labelReason = new QLabel(Tr("&Reason:"), this);
    m_labelReason->setBuddy(m_editReason);
    m_labelCertAndTestimony = new QLabel(Tr("This electronic signature is my certification and testimony equivalent "
                                            "to my written signature and is legally binding."),
                                         this);
    m_labelCertAndTestimony->setWordWrap(true);
    grid->addWidget(m_labelUsername, 0, 0);
    grid->addWidget(m_editUsername, 0, 1);
    grid->addWidget(m_labelPassword, 1, 0);
    grid->addWidget(m_editPassword, 1, 1);
    grid->addWidget(m_labelReason, 2, 0, Qt::AlignTop);
    grid->addWidget(m_editReason, 2, 1);
    grid->addWidget(m_labelCertAndTestimony, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonOk = Accessible(new QPushButton(Tr("&Sign"), this), "Ok", "Validate signature");
    m_buttonOk->setToolTip(Tr("Validate signature"));
    // Set after the button's text, so it takes the place of the Alt+S that the ampersand in the
    // text would give.
    m_buttonOk->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    m_buttonOk->setDefault(true);
    m_buttonCancel = Accessible(new QPushButton(Tr("&Cancel"), this), "Cancel", "Cancel signature");
    m_buttonCancel->setToolTip(Tr("Cancel signature"));
    buttons->addWidget(m_buttonCancel);
    buttons->addWidget(m_buttonOk);
    grid->addLayout(buttons, 4, 0, 1, 2);
}

void CMOXElectronicSignatureDlg::InitializeCtrls() {
    // A second exec() must not connect the signals again: one click on Sign would then run
    // accept() twice.
    if (m_initialized) return;
    m_initialized = true;
    setWindowTitle(Tr("Signature Required"));
    if (g_ppixmapChangeState) setWindowIcon(*g_ppixmapChangeState);
    m_editUsername->setMaxLength(kNameLimit);
    m_editPassword->setMaxLength(kNameLimit);
    m_editPassword->setEchoMode(QLineEdit::Password);
    // Without a document or options the form keeps its defaults: the name is asked for, the
    // built-in testimony is shown and an empty reason is accepted.
    if (CMOXClientDoc* doc = GetClientDoc()) {
        if (std::shared_ptr<CMOXMainlineOptions> options = doc->ClientCache()->GetMainlineOptions(m_mainline, false, this)) {
            m_labelUsername->setVisible(options->GetESignatureUsernameRequired());
            m_editUsername->setVisible(options->GetESignatureUsernameRequired());
            m_labelCertAndTestimony->setText(ToShownQText(options->GetESignatureCertAndTestimony(), true));
            m_reasonRequired = options->GetESignatureMeaningRequired();
        }
    }
    m_editReason->setAcceptRichText(false);
    connect(m_editReason, &QTextEdit::textChanged, this, &CMOXElectronicSignatureDlg::slotReasonTextChanged);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    for (QPushButton* button : {m_buttonOk, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXElectronicSignatureDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CMOXElectronicSignatureDlg::exec() {
    InitializeCtrls();
    return CMOXDialog::exec();
}

// QTextEdit has no length limit of its own, so the text is cut back after each change: of 300
// pasted characters the first 255 stay. Typing into the middle of a full text pushes its last
// character out.
void CMOXElectronicSignatureDlg::slotReasonTextChanged() {
    const QString text = m_editReason->toPlainText();
    if (text.size() <= kReasonLimit) return;
    // setPlainText emits textChanged itself, which would call this slot again from within.
    const bool blocked = m_editReason->blockSignals(true);
    m_editReason->setPlainText(text.left(kReasonLimit));
    m_editReason->blockSignals(blocked);
    // setPlainText leaves the cursor at the start, where further typing would go in front of the
    // text.
    m_editReason->moveCursor(QTextCursor::End);
}

// The caller owns the result and must delete it; a second call returns null.
CElectronicSignature* CMOXElectronicSignatureDlg::TakeSignature() { return m_signature.release(); }

void CMOXElectronicSignatureDlg::accept() {
    // Checked before connecting, so a missing reason costs no request and leaves the form open.
    if (m_reasonRequired && m_editReason->toPlainText().isEmpty()) {
        VRMessageBox(CZQString(kMOXSignatureReasonRequiredText), this, QMessageBox::Warning);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXConnectionScope connection(doc, false, kCmdStatusGeneralError);
    // Stands as the failure to show when the connection could not be made and the block below is
    // passed over.
    CMOXResult result =
        doc && doc->Comms() ? doc->Comms()->ResultOf(connection.Status()) : CMOXResult::Of(connection.Status());
    if (connection.IsConnected()) {
        // isHidden tells whether InitializeCtrls hid the field itself, whatever its parents'
        // state. With no field to fill in, the signature is checked for the connection's user.
        const CZQString user = !m_editUsername->isHidden() ? CZQStringFromQString(m_editUsername->text())
                                                           : doc->Comms()->GetUserName();
        CZQString password = CZQStringFromQString(m_editPassword->text());
        uint32_t failedAttempts = m_returnedValue;
        bool loggedOff = m_loggedOut;
        result = doc->Comms()->ValidateSignature(m_mainline, user, password,
                                                 CZQStringFromQString(m_editReason->toPlainText()), failedAttempts,
                                                 loggedOff, m_signature);
        // Only this local copy is emptied; the field keeps its text for another try.
        password.Empty(0);
        // Stored whatever the result, so the next try starts from this reply's value; the first
        // one starts from 0.
        m_returnedValue = failedAttempts;
        m_loggedOut = loggedOff;
        connection.Release();
        if (result.Ok() && m_signature) {
            QDialog::accept();
            return;
        }
        // Success without a signature counts as a failure, so the form is never accepted
        // empty-handed.
        if (result.Ok()) result = CMOXResult::Of(kCmdStatusGeneralError);
    }
    m_failure = result;
    // Shown also when the server ended the session: its text says why.
    MOXShowFailure(this, CZQString(kMOXSignatureErrorPrefix), result);
    if (result.status != kCmdStatusInvalidSignature) reject();
}

uint8_t MOXObtainSignatureForState(CMOXClientDoc* doc, CMOXProgressDlg* progress, QWidget* parent,
                                   const CZQString& mainline, uint32_t stateId,
                                   std::unique_ptr<CElectronicSignature>& signature, CZQString* failureText) {
    // Cleared first, so a signature left from an earlier call cannot pass for this one's: OK with
    // a null signature means that none was needed.
    signature.reset();
    if (!doc || stateId == 0) return kCmdStatusOK;
    const std::shared_ptr<CMOXStateList> states = doc->ClientCache()->GetStateList(parent);
    const CMOXState* state = states ? states->FindStateWithStateID(stateId) : nullptr;
    if (!state || !state->GetRequiresElectronicSignature()) return kCmdStatusOK;
    if (progress && !progress->isVisible()) progress->show();
    CMOXElectronicSignatureDlg dialog(doc, progress ? static_cast<QWidget*>(progress) : parent, mainline);
    if (dialog.exec() == QDialog::Accepted) {
        // Taken while the dialog still exists, since its destructor deletes a signature it still
        // holds.
        signature.reset(dialog.TakeSignature());
        if (signature) return kCmdStatusOK;
    }
    // The text of the last failed try, also when the user then pressed Cancel: a wrong password
    // followed by Cancel still reports the wrong password.
    if (failureText) *failureText = dialog.GetFailure().text;
    // Every other ending shares the invalid signature status, a plain Cancel and a failed
    // connection included; only the failure text tells them apart.
    return dialog.WasLoggedOut() ? static_cast<uint8_t>(kCmdStatusNotLoggedIn)
                                 : static_cast<uint8_t>(kCmdStatusInvalidSignature);
}
