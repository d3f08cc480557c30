/*
 * Builds the login window, keeps its server combo in step with the document's connection list and
 * carries an accepted login to the server. The constructor loads the saved connections and fills
 * the combo; a caller may then preselect or offer a server and preset the credentials before
 * exec(). Combo rows and list entries are tied by position, so the combo has to be refilled when
 * the list changes, and code converting between the two goes through SavedRowOffset(). accept()
 * copies the check boxes into the public flags, which MOXConnectWithLoginDialog reads together
 * with the getters to open the connection.
 */
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/admin/login/CMOXSetupServerDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "protocol/VRConnectionInfo.h"

namespace {

constexpr int kMaxCredentialLength = 128;

QString Tr(const char* text) { return QCoreApplication::translate("ConfigureConnection", text); }

template <typename T>
T* Named(QWidget* parent, const char* name) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLabel* RightLabel(QWidget* parent, const char* name) {
    auto* label = Named<QLabel>(parent, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The row of a server that is no saved connection: "address:port", an IPv6
// address in brackets.
QString UnsavedServerText(const CZQString& address, uint16_t port) {
    // A colon in the host is taken as the sign of an IPv6 address: a::b with port 4900 gives
    // [a::b]:4900, while buildhost gives buildhost:4900. Without the brackets the port would read
    // as a further group of the address.
    const QString host = ToShownQString(address);
    return (host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host) + QLatin1Char(':') +
           QString::number(port);
}

QSpacerItem* SideSpacer() { return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

}  // namespace

// Has to run before the widget members are used, as they are null until then. Grid columns 0 and 4
// hold stretching spacers that keep the form centred, columns 1 to 3 hold label, field and Setup
// button, and the button bar takes the full width of row 7.
void Ui_ConfigureConnection::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("ConfigureConnection"));
    dialog->resize(415, 197);
    dialog->setMaximumSize(QSize(600, 250));
    dialog->setSizeGripEnabled(false);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    m_labelConnectBanner = Named<QLabel>(dialog, "m_labelConnectBanner");
    m_labelConnectBanner->setAlignment(Qt::AlignCenter);
    m_labelConnectBanner->setAutoFillBackground(true);
    QPalette white = m_labelConnectBanner->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_labelConnectBanner->setPalette(white);
    vboxLayout->addWidget(m_labelConnectBanner, 0, Qt::AlignHCenter);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->addItem(SideSpacer(), 0, 0, 7, 1);
    gridLayout->addItem(SideSpacer(), 0, 4, 7, 1);
    m_frameCaption = Named<QFrame>(dialog, "m_frameCaption");
    m_frameCaption->setFrameShape(QFrame::NoFrame);
    gridLayout->addWidget(m_frameCaption, 0, 1, 1, 3);
    m_labelServer = RightLabel(dialog, "m_labelServer");
    m_comboServer = Named<QComboBox>(dialog, "m_comboServer");
    m_comboServer->setEditable(false);
    m_comboServer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttonSetup = Named<QPushButton>(dialog, "m_buttonSetup");
    m_buttonSetup->setFocusPolicy(Qt::StrongFocus);
    gridLayout->addWidget(m_labelServer, 1, 1);
    gridLayout->addWidget(m_comboServer, 1, 2);
    gridLayout->addWidget(m_buttonSetup, 1, 3);
    m_labelUsername = RightLabel(dialog, "m_labelUsername");
    m_editUsername = Named<QLineEdit>(dialog, "m_editUsername");
    gridLayout->addWidget(m_labelUsername, 2, 1);
    gridLayout->addWidget(m_editUsername, 2, 2);
    m_labelPassword = RightLabel(dialog, "m_labelPassword");
    m_editPassword = Named<QLineEdit>(dialog, "m_editPassword");
    m_editPassword->setEchoMode(QLineEdit::Password);
    gridLayout->addWidget(m_labelPassword, 3, 1);
    gridLayout->addWidget(m_editPassword, 3, 2);
    m_layoutPersistLogin = new QVBoxLayout();
    m_layoutPersistLogin->setObjectName(QStringLiteral("m_layoutPersistLogin"));
    m_checkAlwaysLogin = Named<QCheckBox>(dialog, "m_checkAlwaysLogin");
    m_layoutPersistLogin->addWidget(m_checkAlwaysLogin);
    gridLayout->addLayout(m_layoutPersistLogin, 5, 1, 1, 3);
    m_authMethodStack = Named<QStackedWidget>(dialog, "m_authMethodStack");
    // This page must be added first: the constructor picks the method by page index, 0 for single
    // sign-on and 1 for external authentication. The stack shows one page at a time, so the user
    // sees one of the two check boxes.
    auto* ssoPage = new QWidget();
    auto* ssoLayout = new QVBoxLayout(ssoPage);
    ssoLayout->setContentsMargins(0, 0, 0, 0);
    m_checkUseSSO = Named<QCheckBox>(ssoPage, "m_checkUseSSO");
    ssoLayout->addWidget(m_checkUseSSO);
    m_authMethodStack->addWidget(ssoPage);
    auto* exAuthPage = new QWidget();
    auto* exAuthLayout = new QVBoxLayout(exAuthPage);
    exAuthLayout->setContentsMargins(0, 0, 0, 0);
    m_checkUseExAuth = Named<QCheckBox>(exAuthPage, "m_checkUseExAuth");
    exAuthLayout->addWidget(m_checkUseExAuth);
    m_authMethodStack->addWidget(exAuthPage);
    m_authMethodStack->setCurrentIndex(0);
    gridLayout->addWidget(m_authMethodStack, 6, 1, 1, 3);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(9, 0, 9, 9);
    m_buttonHelp = Named<QPushButton>(dialog, "m_buttonHelp");
    m_buttonHelp->setFixedWidth(30);
    m_buttonHelp->setMinimumHeight(25);
    hboxLayout->addWidget(m_buttonHelp);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonConnect = Named<QPushButton>(dialog, "m_buttonConnect");
    m_buttonConnect->setDefault(true);
    hboxLayout->addWidget(m_buttonConnect);
    m_buttonCancel = Named<QPushButton>(dialog, "m_buttonCancel");
    hboxLayout->addWidget(m_buttonCancel);
    gridLayout->addLayout(hboxLayout, 7, 0, 1, 5);
    vboxLayout->addLayout(gridLayout);
    m_labelServer->setBuddy(m_comboServer);
    m_labelUsername->setBuddy(m_editUsername);
    m_labelPassword->setBuddy(m_editPassword);
    // The focus chain starts at the credentials and reaches the server fields last, although they
    // stand first on screen. The loop links neighbours in pairs, so a new widget that takes focus
    // is added at its place in this array.
    QWidget* order[] = {m_editUsername, m_editPassword, m_checkAlwaysLogin, m_checkUseSSO, m_checkUseExAuth,
                        m_buttonHelp,   m_buttonConnect, m_buttonCancel,     m_comboServer, m_buttonSetup};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(dialog);
}

void Ui_ConfigureConnection::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Tavrin MOX Login"));
    Describe(dialog, "Tavrin MOX Login dialog", "Use this dialog to login to Tavrin MOX");
    m_labelServer->setText(Tr("&Server:"));
    Describe(m_comboServer, "Server combo box", "Select server");
    m_buttonSetup->setText(Tr("S&etup..."));
    // Has to follow setText, which replaces the button's shortcut with the one its ampersand
    // defines.
    m_buttonSetup->setShortcut(QKeySequence(Tr("Alt+E")));
    Describe(m_buttonSetup, "setup push button", "setup");
    m_labelUsername->setText(Tr("&Username:"));
    Describe(m_editUsername, "Username editable text", "Enter username");
    m_labelPassword->setText(Tr("&Password:"));
    Describe(m_editPassword, "Password editable text", "Enter Password ");
    m_checkAlwaysLogin->setText(Tr("Always logi&n with this username and password"));
    m_checkAlwaysLogin->setShortcut(QKeySequence(Tr("Alt+N")));
    Describe(m_checkAlwaysLogin, "always login with this username and password check box",
             "Always login with this username and password");
    m_checkUseSSO->setText(Tr("Use s&ingle sign-on"));
    Describe(m_checkUseSSO, "use single sign-on check box", "use single sign-on");
    // The constructor replaces this caption when the document offers external authentication;
    // running retranslateUi again later would bring the bracketed text back.
    m_checkUseExAuth->setText(Tr("Use [external authentication method]"));
    Describe(m_checkUseExAuth, "Use external authentication checkbox", "Login using external authentication provider");
    m_buttonHelp->setText(Tr("&?"));
    m_buttonHelp->setShortcut(QKeySequence(Tr("Alt+?")));
    Describe(m_buttonHelp, "help push button", "help");
    m_buttonConnect->setText(Tr("&Connect"));
    Describe(m_buttonConnect, "connect push button", "connect");
    m_buttonCancel->setText(Tr("C&ancel"));
    Describe(m_buttonCancel, "cancel push button", "cancel");
}

// The order matters: widgets first, then the stored connections, then the combo filled from them,
// and the signals before the starting login method is set. doc may be null; it is tested before it
// is used here.
CMOXConfigureConnectionDlg::CMOXConfigureConnectionDlg(CMOXClientDoc* doc, QWidget* parent, bool fixedServer)
    : CMOXDialog(doc, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_fixedServer(fixedServer) {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Tavrin MOX Login"));
    MOXSetMainProgramIcon(this);
    if (g_ppixmapConnectBanner) {
        VRQt_SetPixmapOnLabel(m_labelConnectBanner, *g_ppixmapConnectBanner,
                              g_ppixmapConnectBanner2x ? *g_ppixmapConnectBanner2x : *g_ppixmapConnectBanner);
        m_labelConnectBanner->setFixedSize(g_ppixmapConnectBanner->size());
    }
    m_editPassword->setMaxLength(kMaxCredentialLength);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editUsername->setMaxLength(kMaxCredentialLength);
    m_editUsername->setFocus();
    if (doc) doc->GetConnectionInfoList()->Retrieve();
    PopulateServersToCombo();
    SwapQtOkCancelButtonsOnMac(m_buttonConnect, m_buttonCancel);
    for (QPushButton* button : {m_buttonSetup, m_buttonHelp, m_buttonConnect, m_buttonCancel}) SetQtMacSizeFix(button);
    if (m_fixedServer) {
        m_comboServer->setEnabled(false);
        m_buttonSetup->setEnabled(false);
    } else {
        connect(m_buttonSetup, &QPushButton::clicked, this, &CMOXConfigureConnectionDlg::slotServerSetup);
    }
    connect(m_buttonConnect, &QPushButton::clicked, this, &CMOXConfigureConnectionDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonHelp, &QPushButton::clicked, this, &CMOXConfigureConnectionDlg::slotContextSensitiveHelp);
    connect(m_editUsername, &QLineEdit::textChanged, this, &CMOXConfigureConnectionDlg::slotAlwaysLogIn);
    connect(m_editUsername, &QLineEdit::editingFinished, this, &CMOXConfigureConnectionDlg::slotAlwaysLogIn);
    // clicked is emitted for the user's clicks and not for setChecked, so SetMethod can set the
    // box without calling this slot again. stateChanged is emitted for both, which keeps the
    // always-login box right when code switches the method.
    connect(m_checkUseSSO, &QCheckBox::clicked, this, &CMOXConfigureConnectionDlg::slotClickedUseSSO);
    connect(m_checkUseSSO, &QCheckBox::stateChanged, this, &CMOXConfigureConnectionDlg::slotAlwaysLogIn);
    connect(m_checkUseExAuth, &QCheckBox::clicked, this, &CMOXConfigureConnectionDlg::slotClickedUseExAuth);
    connect(m_checkUseExAuth, &QCheckBox::stateChanged, this, &CMOXConfigureConnectionDlg::slotAlwaysLogIn);
    // No signal has set the starting state yet: with an empty username the always-login box begins
    // unticked and disabled.
    slotAlwaysLogIn();
    if (doc && doc->isExAuthAvailable()) {
        static const QString EX_AUTH_LABEL = QStringLiteral("Use %1");
        m_checkUseExAuth->setText(EX_AUTH_LABEL.arg(ToQString(doc->externalAuthLabel())));
        m_authMethodStack->setCurrentIndex(1);
        m_checkUseExAuth->setChecked(true);
        // Needed although the box is already ticked: setChecked does not emit clicked, so without
        // this call m_useExAuth would stay false and the credential fields enabled.
        SetUseExAuth(true);
    } else {
        m_authMethodStack->setCurrentIndex(0);
    }
    m_fixedWidth = true;
    m_fixedHeight = true;
}

// Rebuilds the combo and selects its first row, so a caller that wants another selection has to
// set it afterwards. The optional offered server takes row 0 and the saved connections follow in
// list order. Connect is disabled when there is no list or no row.
void CMOXConfigureConnectionDlg::PopulateServersToCombo() {
    m_comboServer->clear();
    CVRConnectionInfoList* list = GetClientDoc() ? GetClientDoc()->GetConnectionInfoList() : nullptr;
    if (!list) {
        m_buttonConnect->setEnabled(false);
        return;
    }
    // An offered server saved meanwhile (Setup) is shown as its saved row.
    if (m_offeredPort != 0 && list->Find(m_offeredAddress, m_offeredPort)) m_offeredPort = 0;
    if (m_offeredPort != 0) m_comboServer->addItem(UnsavedServerText(m_offeredAddress, m_offeredPort));
    for (uint32_t i = 1; i <= list->GetCount(); ++i) AddShownName(*m_comboServer, list->GetAt(i)->m_name);
    m_comboServer->setCurrentIndex(0);
    m_buttonConnect->setEnabled(m_comboServer->count() != 0);
}

// Tries the full address, then its short form: build.lab is looked up as build when the full name
// is not saved. The selection stays as it was when neither matches.
bool CMOXConfigureConnectionDlg::SetServerAddressAndPort(const CZQString& address, unsigned long port) {
    CVRConnectionInfoList* list = GetClientDoc() ? GetClientDoc()->GetConnectionInfoList() : nullptr;
    if (!list || list->GetCount() == 0) return false;
    const uint16_t shortPort = static_cast<uint16_t>(port);
    // The range test looks at the full value because the cast wraps: 70436 would become 4900 and
    // could match a server on that port.
    const CVRConnectionInfo* found = port <= 0xFFFF ? list->Find(address, shortPort) : nullptr;
    if (!found && port <= 0xFFFF) {
        const std::string text(address.GetSafeStringPtr(), address.GetLength());
        const std::string shortName = text.substr(0, text.find('.'));
        found = list->Find(CZQString(shortName.c_str()), shortPort);
    }
    if (!found) return false;
    // The row of the found connection itself, not the first of its name.
    int row = -1;
    // The list counts from 1 and the combo from 0: entry 3 is at row 2, or at row 3 while an
    // unsaved server holds row 0.
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (list->GetAt(i) == found) row = static_cast<int>(i) - 1 + SavedRowOffset();
    m_comboServer->setCurrentIndex(row);
    return true;
}

// Port 0 is refused because m_offeredPort uses it to mean no offer. The refill selects row 0,
// which is now the offered server; a second successful call replaces the earlier offer.
bool CMOXConfigureConnectionDlg::OfferUnsavedServer(const CZQString& address, unsigned long port) {
    CVRConnectionInfoList* list = GetClientDoc() ? GetClientDoc()->GetConnectionInfoList() : nullptr;
    if (!list || address.IsEmpty() || port == 0 || port > 0xFFFF) return false;
    if (list->Find(address, static_cast<uint16_t>(port))) return false;
    m_offeredAddress = address;
    m_offeredPort = static_cast<uint16_t>(port);
    PopulateServersToCombo();
    return true;
}

// Added when going from a list position to a combo row and subtracted on the way back. Read it
// after PopulateServersToCombo, which can withdraw the offer and so change the result from 1 to 0.
int CMOXConfigureConnectionDlg::SavedRowOffset() const { return m_offeredPort != 0 ? 1 : 0; }

bool CMOXConfigureConnectionDlg::IsUnsavedServerSelected() const {
    return m_offeredPort != 0 && m_comboServer->currentIndex() == 0;
}

void CMOXConfigureConnectionDlg::SetUsername(const CZQString& name) { m_editUsername->setText(ToQString(name)); }

void CMOXConfigureConnectionDlg::SetPassword(const CZQString& password) {
    m_editPassword->setText(ToQString(password));
}

// Call this after the username and the login method are set: if a later change leaves the name
// empty and both method boxes unticked, slotAlwaysLogIn takes the tick out again.
void CMOXConfigureConnectionDlg::SetPerist(bool on) { m_checkAlwaysLogin->setChecked(on); }

// Changes the flag, the box and the credential fields together for either login method. Turning a
// method on empties the credentials; turning it off enables the fields but does not bring the old
// text back.
void CMOXConfigureConnectionDlg::SetMethod(bool on, bool& flag, QCheckBox* box) {
    flag = on;
    m_editPassword->setEnabled(!on);
    m_editUsername->setEnabled(!on);
    // The box must be ticked before the username is emptied. Emptying it runs slotAlwaysLogIn,
    // which would otherwise find neither a name nor a method and untick the always-login box.
    box->setChecked(on);
    if (on) {
        m_editUsername->setText(QString());
        m_editPassword->setText(QString());
    }
}

void CMOXConfigureConnectionDlg::SetUseSSO(bool on) { SetMethod(on, m_useSSO, m_checkUseSSO); }

void CMOXConfigureConnectionDlg::SetUseExAuth(bool on) { SetMethod(on, m_useExAuth, m_checkUseExAuth); }

void CMOXConfigureConnectionDlg::slotClickedUseSSO() { SetUseSSO(m_checkUseSSO->isChecked()); }

void CMOXConfigureConnectionDlg::slotClickedUseExAuth() { SetUseExAuth(m_checkUseExAuth->isChecked()); }

// Runs on username edits and on changes of the two method boxes. With no name and no method there
// is no login to repeat, so the tick is removed as well as the box disabled; enabling the box
// later does not restore the tick.
void CMOXConfigureConnectionDlg::slotAlwaysLogIn() {
    if (m_editUsername->displayText().isEmpty() && !m_checkUseSSO->isChecked() && !m_checkUseExAuth->isChecked()) {
        m_checkAlwaysLogin->setChecked(false);
        m_checkAlwaysLogin->setEnabled(false);
    } else {
        m_checkAlwaysLogin->setEnabled(true);
    }
}

// Maps the combo row back to the list: row 2 is entry 3, or entry 2 while an unsaved server holds
// row 0. For the offered row the result is -1 and no entry is looked up.
CVRConnectionInfo* CMOXConfigureConnectionDlg::GetCurrentServerConnection() const {
    if (!GetClientDoc() || m_comboServer->currentText().isEmpty()) return nullptr;
    CVRConnectionInfoList* list = GetClientDoc()->GetConnectionInfoList();
    const int row = m_comboServer->currentIndex() - SavedRowOffset();
    CVRConnectionInfo* entry = row >= 0 ? list->GetAt(static_cast<uint32_t>(row) + 1) : nullptr;
    // The row's own connection while the rows mirror the list.
    if (entry && entry->m_name == CurrentRawName(*m_comboServer)) return entry;
    return nullptr;
}

// The offered server is tested first because GetCurrentServerConnection returns null for it. An
// empty address means that the row has no connection, as port 0 does in GetServerPort.
CZQString CMOXConfigureConnectionDlg::GetServerAddress() const {
    if (IsUnsavedServerSelected()) return m_offeredAddress;
    const CVRConnectionInfo* entry = GetCurrentServerConnection();
    return entry ? entry->m_address : CZQString();
}

uint16_t CMOXConfigureConnectionDlg::GetServerPort() const {
    if (IsUnsavedServerSelected()) return m_offeredPort;
    const CVRConnectionInfo* entry = GetCurrentServerConnection();
    return entry ? entry->m_port : 0;
}

CZQString CMOXConfigureConnectionDlg::GetServerPublicKey() const {
    const CVRConnectionInfo* entry = GetCurrentServerConnection();
    return entry ? entry->m_publicKey : CZQString();
}

CZQString CMOXConfigureConnectionDlg::GetUsername() const { return CZQStringFromQString(m_editUsername->text()); }

CZQString CMOXConfigureConnectionDlg::GetPassword() const { return CZQStringFromQString(m_editPassword->text()); }

// One filled credential is enough to pass; the login is refused when both are blank and neither
// method is on. The public flags are written before QDialog::accept() because that call ends
// exec(), after which the caller reads them. Cancel leaves m_alwaysLogIn at its former value.
void CMOXConfigureConnectionDlg::accept() {
    if (m_editUsername->text().isEmpty() && m_editPassword->text().isEmpty() && !m_useSSO && !m_useExAuth) {
        VRMessageBox(CZQString("Both username and password cannot be blank"), this, QMessageBox::NoIcon, nullptr,
                     CZQString(kMOXProductName));
        return;
    }
    m_alwaysLogIn = m_checkAlwaysLogin->isChecked();
    m_useSSO = m_checkUseSSO->isChecked();
    m_useExAuth = m_checkUseExAuth->isChecked();
    QDialog::accept();
}

// An empty combo first brings up the server editor, where position 0 without a row or list means
// adding to the document's list. If that is cancelled the login dialog still opens, with Connect
// disabled. An offered server counts as a row and so skips this step.
int CMOXConfigureConnectionDlg::exec() {
    if (m_comboServer->count() == 0) {
        CMOXEditServerDlg editor(GetClientDoc(), parentWidget(), 0, nullptr, nullptr);
        if (editor.exec() == QDialog::Accepted) {
            PopulateServersToCombo();
            m_comboServer->setCurrentIndex(0);
        }
    }
    return CMOXDialog::exec();
}

void CMOXConfigureConnectionDlg::slotContextSensitiveHelp() { DisplayHelpForDialog(); }

void CMOXConfigureConnectionDlg::slotServerSetup() {
    CMOXSetupServerDlg setup(GetClientDoc(), this, nullptr);
    // With the offered server selected this is 0 - 1 = -1, which leaves the setup list without a
    // current row.
    setup.m_listwidgetServers->setCurrentRow(m_comboServer->currentIndex() - SavedRowOffset());
    setup.exec();
    const QList<QListWidgetItem*> selected = setup.m_listwidgetServers->selectedItems();
    // The refill comes before SavedRowOffset() is read again, since the offered server may have
    // been saved in the setup. If it now stands at setup row 2, the offset is 0 and combo row 2 is
    // right; the earlier offset of 1 would select the row after it.
    PopulateServersToCombo();
    const int row = selected.isEmpty() ? 0 : setup.m_listwidgetServers->row(selected.first()) + SavedRowOffset();
    m_comboServer->setCurrentIndex(row);
}

// Meant for an accepted dialog, as accept() brings m_useSSO and m_useExAuth up to date. The
// parameters have to be set before the connect, and a status other than kCmdStatusOK from that
// step is returned without a connect being tried.
uint8_t MOXConnectWithLoginDialog(const CMOXConfigureConnectionDlg& dialog, CMOXClientDoc& document,
                                  const CZQString& clientDescription, bool compress, bool force) {
    if (!document.Comms()) return kCmdStatusClientFailure;
    const uint8_t status = document.Comms()->SetConnectionParameters(
        dialog.GetServerAddress(), dialog.GetServerPort(), dialog.GetServerPublicKey(), dialog.GetUsername(),
        dialog.GetPassword(), clientDescription, dialog.m_useSSO, dialog.m_useExAuth, compress);
    if (status != kCmdStatusOK) return status;
    const uint8_t connected =
        document.ClientCache()->InitialServerConnect(force, document.GetUserOptions(), 0, CZQString());
    // Runs whether or not the connect succeeded, so the asynchronous side has the new parameters
    // even when a failure status is returned.
    if (CMOXAsyncCommsManager* async = document.AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
    return connected;
}
