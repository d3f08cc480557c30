/*
 * Lets the user set the login used towards the issue tracker and stores it through the document on
 * OK. The base dialog switches between the MOX login and a name and password of the user's own; an
 * empty stored name stands for the MOX login, both when reading and when storing.
 * CMOXExtIssueUserSettingsDlg reuses the form for the external issue login, hides that choice and
 * works on a separate pair. Construction order matters: the base builds, fills and connects the
 * form, then the derived class fills it again with the signals already live.
 */
#include "gui/issues/CZQProUserSettingsDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXUserDetail.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("VUDurUserSettings", text); }

// Null when the document or its cache is missing, so callers test the result before reading a
// login from it.
std::shared_ptr<CMOXUserDetail> CurrentUser(CMOXClientDoc* doc, QWidget* parent) {
    return doc && doc->ClientCache() ? doc->ClientCache()->GetCurrentUserSummary(parent) : nullptr;
}

void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

}  // namespace

CZQProUserSettingsDlg::CZQProUserSettingsDlg(CMOXClientDoc* doc, QWidget* parent)
    : CZQProUserSettingsDlg(doc, kMOXDialogType_VUDurUserSettingsDlg, parent) {}

// The validators have to exist before Construct, which reaches InitializeCtrls and hands them to
// the two fields. They are children of the dialog, so Qt frees them with it.
CZQProUserSettingsDlg::CZQProUserSettingsDlg(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent)
    : CMOXDialog(doc, type, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    m_passwordValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxLength);
    m_userNameValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxLength);
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Pelcor ALM User Settings"));
    Construct();
}

// Starts in the MOX state, with that radio button on and both fields disabled, so the form is
// consistent before a login is read.
void CZQProUserSettingsDlg::BuildForm() {
    setObjectName(QStringLiteral("VUDurUserSettings"));
    resize(360, 179);
    setSizeGripEnabled(true);
    Texts(this, "User settings dialog", "Use this dialog to set the login used towards the issue tracker");
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    m_pgroupSettings = new QGroupBox(Tr("Pelcor ALM User Login"), this);
    m_pgroupSettings->setObjectName(QStringLiteral("m_pgroupSettings"));
    m_groupGrid = new QGridLayout(m_pgroupSettings);
    m_groupGrid->setSpacing(6);
    m_groupGrid->setContentsMargins(11, 11, 11, 11);
    // Both radio buttons have the group box as parent, which makes Qt treat them as an exclusive
    // pair. Checking one unchecks the other, so listening to this one is enough.
    m_pradioMOXDefault = new QRadioButton(Tr("Use Tavrin MOX username and password"), m_pgroupSettings);
    m_pradioMOXDefault->setObjectName(QStringLiteral("m_pradioMOXDefault"));
    m_pradioMOXDefault->setChecked(true);
    m_pradioUserInput = new QRadioButton(Tr("Use the following:"), m_pgroupSettings);
    m_pradioUserInput->setObjectName(QStringLiteral("m_pradioUserInput"));
    // Indents both field rows under the second radio button. It is kept in a member, as is the
    // grid, because the external issue variant takes it out again.
    m_indent = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    textLabel21 = new QLabel(Tr("Username:"), m_pgroupSettings);
    m_plineeditUsername = new QLineEdit(m_pgroupSettings);
    m_plineeditUsername->setObjectName(QStringLiteral("m_plineeditUsername"));
    m_plineeditUsername->setEnabled(false);
    Texts(m_plineeditUsername, "username editable text", "The user name of the login");
    textLabel21->setBuddy(m_plineeditUsername);
    textLabel22 = new QLabel(Tr("Password:"), m_pgroupSettings);
    m_plineeditPassword = new QLineEdit(m_pgroupSettings);
    m_plineeditPassword->setObjectName(QStringLiteral("m_plineeditPassword"));
    m_plineeditPassword->setEnabled(false);
    m_plineeditPassword->setEchoMode(QLineEdit::Password);
    Texts(m_plineeditPassword, "password editable text", "The password of the login");
    textLabel22->setBuddy(m_plineeditPassword);
    m_groupGrid->addWidget(m_pradioMOXDefault, 0, 0, 1, 3);
    m_groupGrid->addWidget(m_pradioUserInput, 1, 0, 1, 3);
    m_groupGrid->addItem(m_indent, 2, 0, 2, 1);
    m_groupGrid->addWidget(textLabel21, 2, 1);
    m_groupGrid->addWidget(m_plineeditUsername, 2, 2);
    m_groupGrid->addWidget(textLabel22, 3, 1);
    m_groupGrid->addWidget(m_plineeditPassword, 3, 2);
    outer->addWidget(m_pgroupSettings, 0, 0);

    m_pbuttonOk = MOXRowButton(this, Tr("OK"), "m_pbuttonOk", Tr("ok push button"), Tr("Store the login"));
    m_pbuttonOk->setDefault(true);
    m_pbuttonCancel = MOXRowButton(this, Tr("Cancel"), "m_pbuttonCancel", Tr("cancel push button"),
                                   Tr("Leave the login as it was"));
    outer->addLayout(MOXButtonRow({m_pbuttonOk, m_pbuttonCancel}), 1, 0);
}

// InitializeCtrls runs before the connect, so the radio buttons it sets do not trigger the slot.
void CZQProUserSettingsDlg::Construct() {
    InitializeCtrls();
    connect(m_pradioMOXDefault, &QRadioButton::toggled, this,
            &CZQProUserSettingsDlg::slotMOXDefaultRadioButtonToggled);
    MOXSettleOkCancel(this, m_pbuttonOk, m_pbuttonCancel);
    m_fixedHeight = true;
    m_requestedWidth = 360;
    m_horizontalResizeMode = kResizeRequested;
}

void CZQProUserSettingsDlg::InitializeCtrls() {
    setWindowTitle(Tr("Pelcor ALM User Settings"));
    if (g_ppixmapZQLogo) setWindowIcon(QIcon(*g_ppixmapZQLogo));
    m_pradioMOXDefault->setChecked(true);
    m_plineeditUsername->setValidator(m_userNameValidator);
    m_plineeditPassword->setValidator(m_passwordValidator);
    m_plineeditUsername->setMaxLength(kMaxLength);
    m_plineeditPassword->setMaxLength(kMaxLength);
    const std::shared_ptr<CMOXUserDetail> user = CurrentUser(GetClientDoc(), this);
    // A stored tracker name means the user chose a login of their own. The signal is not connected
    // yet, so the slot is called by hand to enable the fields and load that login.
    if (user && !user->m_trackerUser.IsEmpty()) {
        m_pradioUserInput->setChecked(true);
        slotMOXDefaultRadioButtonToggled(false);
    }
}

// With true the fields are emptied and locked. With false they are unlocked and loaded from the
// stored login, so text typed before switching to the MOX login and back is replaced by what is
// stored. Without a current user they are merely unlocked.
void CZQProUserSettingsDlg::slotMOXDefaultRadioButtonToggled(bool on) {
    m_plineeditUsername->setEnabled(!on);
    m_plineeditPassword->setEnabled(!on);
    if (on) {
        m_plineeditUsername->clear();
        m_plineeditPassword->clear();
        return;
    }
    if (const std::shared_ptr<CMOXUserDetail> user = CurrentUser(GetClientDoc(), this)) {
        SetShownField(m_plineeditUsername, user->m_trackerUser);
        m_plineeditPassword->setText(ToQString(user->m_trackerPassword));
    }
}

// Does not close the dialog; both callers return right after it, so the user can correct the name.
bool CZQProUserSettingsDlg::RefuseEmptyUserName() {
    VRMessageBox(CZQStringFromQString(Tr("You must enter a valid username!")), this, QMessageBox::Warning);
    return false;
}

// A name is required just for a login of the user's own, and an empty password is accepted.
// Without a document, or when storing fails, the dialog stays open with the entries intact.
void CZQProUserSettingsDlg::accept() {
    if (m_pradioUserInput->isChecked() && m_plineeditUsername->text().isEmpty()) {
        RefuseEmptyUserName();
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    // The MOX choice is stored as an empty name and password, which InitializeCtrls reads as that
    // same choice next time.
    const bool own = m_pradioMOXDefault->isChecked();
    // Left as it shows, the name is the stored one's own bytes.
    const CZQString name = own ? CZQString() : ShownFieldValue(m_plineeditUsername);
    const CZQString password = own ? CZQString() : CZQStringFromQString(m_plineeditPassword->text());
    if (doc->SetBrindelLoginSettings(name, password)) {
        CMOXDialog::accept();
        return;
    }
    VRMessageBox(CZQStringFromQString(Tr("Unable to save your changes.")), this, QMessageBox::NoIcon);
}

// While the base constructor runs, its Construct reaches the base version of InitializeCtrls, so
// this class has to call its own here. The validators and length limits the base set stay in
// force.
CMOXExtIssueUserSettingsDlg::CMOXExtIssueUserSettingsDlg(CMOXClientDoc* doc, QWidget* parent)
    : CZQProUserSettingsDlg(doc, kMOXDialogType_ExtIssueUserSettingsDlg, parent) {
    // The base ran its own form setup; this kind's follows it.
    CMOXExtIssueUserSettingsDlg::InitializeCtrls();
}

CZQString CMOXExtIssueUserSettingsDlg::GetF1HelpAlias() { return CZQString("IssueTrackingUserSettings"); }

void CMOXExtIssueUserSettingsDlg::InitializeCtrls() {
    setWindowTitle(Tr("External Issue User Settings"));
    if (g_ppixmapAttachToExternal) setWindowIcon(QIcon(*g_ppixmapAttachToExternal));
    m_pgroupSettings->setTitle(Tr("External Issue User Login"));
    if (CMOXClientDoc* doc = GetClientDoc()) {
        // If the MOX button was still on, this fires the slot, which loads the tracker login into
        // the fields; if not, nothing fires. The fields are therefore enabled here without relying
        // on the signal.
        m_pradioUserInput->setChecked(true);
        m_plineeditUsername->setEnabled(true);
        m_plineeditPassword->setEnabled(true);
        // A named provider replaces the general titles; without one, the texts set above stay.
        const CZQString provider = doc->GetExternalIssuePluginProvider();
        if (!provider.IsEmpty()) {
            setWindowTitle(ToShownQString(provider));
            m_pgroupSettings->setTitle(ToShownQString(provider));
        }
        // Without a cache both stay empty, and they are written to the fields regardless, so a
        // tracker login loaded by the base does not remain on show.
        CZQString name, password;
        if (CMOXClientCacheManager* cache = doc->ClientCache()) {
            cache->GetExternalIssueUsername(name);
            cache->GetExternalIssuePassword(password);
        }
        SetShownField(m_plineeditUsername, name);
        m_plineeditPassword->setText(ToQString(password));
    }
    // removeItem lets go of the spacer without freeing it, so it is deleted here. The order
    // matters: deleting first would leave the grid with a dead pointer. With the radio buttons
    // hidden below, there is nothing left to indent under.
    m_groupGrid->removeItem(m_indent);
    delete m_indent;
    m_indent = nullptr;
    m_pradioMOXDefault->hide();
    m_pradioUserInput->hide();
    m_fixedHeight = true;
}

// Ignores the hidden radio buttons, so a name is required in every case.
void CMOXExtIssueUserSettingsDlg::accept() {
    if (m_plineeditUsername->text().isEmpty()) {
        RefuseEmptyUserName();
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    if (doc->SetExternalIssueLoginSettings(ShownFieldValue(m_plineeditUsername),
                                           CZQStringFromQString(m_plineeditPassword->text()))) {
        // Calls CMOXDialog's version directly; going through the accept of CZQProUserSettingsDlg
        // would also store these entries as the tracker login.
        CMOXDialog::accept();
        return;
    }
    VRMessageBox(CZQStringFromQString(Tr("Unable to save your changes.")), this, QMessageBox::NoIcon);
}
