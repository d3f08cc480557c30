// The server options dialog's Email Servers and Email Notifications pages:
// the server's outgoing SMTP settings with a connection test the server
// runs on the settings as they stand on the page, and the account that
// notification mails come from. A secure type no item stands for is kept
// as stored until the user chooses one.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/MOXTestEmailConnection.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"

using namespace moxserveroptions;

namespace {


// Makes a named text field and, when maxLength is above 0, gives it a validator of the given type
// and length; with 0 or less the field takes input without one. The validator is made with owner,
// which the callers here set to the dialog, while parent is the group or page the field sits in.
QLineEdit* Field(QObject* owner, QWidget* parent, const char* objectName, const char* name, const char* description,
                 int maxLength, int type = CVRLineEditValidator::TypeAnyText) {
    auto* edit = Named(new QLineEdit(parent), objectName, name, description);
    if (maxLength > 0) edit->setValidator(new CVRLineEditValidator(owner, type, maxLength));
    return edit;
}

// Turns the field's text into a port, with 0 standing for "no usable port". "465" gives 465; an
// empty field fails to parse and gives 0; "70000" parses but exceeds 0xFFFF, so it also gives 0
// instead of being cut down to 4464 by the cast.
uint16_t Port(const QLineEdit* edit) {
    bool ok = false;
    const uint value = edit->text().toUInt(&ok, 10);
    return ok && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

}  // namespace

// The widgets that are enabled and disabled together with m_checkEnableSMTP. That box itself must
// stay out of the list: once unticked it would disable itself and could not be ticked again. The
// members are null until BuildEmailPages has run, so call this only afterwards. A new SMTP control
// needs an entry here to follow the box.
std::vector<QWidget*> CMOXServerOptionsDlg::SMTPControls() const {
    return {m_checkPauseSMTP,   m_checkOneMsgPerSMTP, m_labelSMTPHost,     m_editSMTPHost,
            m_labelSMTPUsername, m_editSMTPUsername,  m_labelSMTPPassword, m_editSMTPPassword,
            m_labelSMTPProtocol, m_comboSMTPProtocol, m_labelSMTPPort,     m_editSMTPPort,
            m_buttonTestSMTPConn, m_labelAuthenticateSMTP};
}

// Creates the widgets and layouts of both pages and adds their two tabs; it loads no option values
// and connects no signals. InitializeEmailPages and SetEmailPagesToDlg use these widgets without a
// null check, so this has to run first.
void CMOXServerOptionsDlg::BuildEmailPages() {
    // Email Servers
    auto* servers = new QWidget(m_tabwidgetServerOptions);
    servers->setObjectName(QStringLiteral("m_pageEmailServer"));
    m_tabwidgetServerOptions->addTab(servers, Tr("Email Servers"));
    auto* column = new QVBoxLayout(servers);
    auto* group = new QGroupBox(Tr("Mail protocols"), servers);
    group->setObjectName(QStringLiteral("m_groupMailProtocols"));
    auto* grid = new QGridLayout(group);
    m_checkEnableSMTP =
        Named(new QCheckBox(Tr("Enable sending mail via Simple Mail Transport Protocol (&SMTP)"), group),
              "m_checkEnableSMTP", "enable sending mail via SMTP check box",
              "Enable sending mail via Simple Mail Transport Protocol (SMTP)");
    grid->addWidget(m_checkEnableSMTP, 0, 0, 1, 4);
    m_labelAuthenticateSMTP =
        new QLabel(Tr("Authenticated login with the SMTP host will be attempted if a username is specified.\n"
                      "Leave the username field blank if authentication is not required."),
                   group);
    m_labelAuthenticateSMTP->setObjectName(QStringLiteral("m_labelAuthenticateSMTP"));
    grid->addWidget(m_labelAuthenticateSMTP, 1, 1, 1, 3);
    // A fixed spacer in column 0 gives that column its width, which indents the rows below the
    // enabling box, since their widgets start in column 1 or 2.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 3, 0);
    m_editSMTPHost = Field(this, group, "m_editSMTPHost", "SMTP host editable text", "Enter SMTP host", 255);
    // The caption takes its field as an argument, so the field has to be created first; the same
    // order holds for the other captions on these pages.
    m_labelSMTPHost = RightCaption(group, "m_labelSMTPHost", "&Host:", m_editSMTPHost);
    grid->addWidget(m_labelSMTPHost, 2, 1);
    grid->addWidget(m_editSMTPHost, 2, 2, 1, 2);
    m_comboSMTPProtocol = Named(new QComboBox(group), "m_comboSMTPProtocol", "SMTP protocol", "select SMTP protocol");
    m_labelSMTPProtocol = RightCaption(group, "m_labelSMTPProtocol", "SS&L:", m_comboSMTPProtocol);
    grid->addWidget(m_labelSMTPProtocol, 3, 1);
    grid->addWidget(m_comboSMTPProtocol, 3, 2);
    m_editSMTPPort = Named(new QLineEdit(group), "m_editSMTPPort", "SMTP port editable text", "enter SMTP port");
    // The upper limit matches the one in Port. 0 is within the range here and can be stored, but
    // the connection test refuses it.
    m_editSMTPPort->setValidator(new CVRLineEditNumericRangeValidator(this, 0, 65535));
    m_labelSMTPPort = RightCaption(group, "m_labelSMTPPort", "Por&t:", m_editSMTPPort);
    grid->addWidget(m_labelSMTPPort, 4, 1);
    grid->addWidget(m_editSMTPPort, 4, 2);
    m_editSMTPUsername =
        Field(this, group, "m_editSMTPUsername", "SMTP username editable text", "Enter SMTP username", 128);
    m_labelSMTPUsername = RightCaption(group, "m_labelSMTPUsername", "&Username:", m_editSMTPUsername);
    grid->addWidget(m_labelSMTPUsername, 5, 1);
    grid->addWidget(m_editSMTPUsername, 5, 2, 1, 2);
    m_editSMTPPassword = Field(this, group, "m_editSMTPPassword", "SMTP password editable text",
                               "enter SMTP password", 128, CVRLineEditValidator::TypeExcludeCustomChars);
    // Masks only the display: text() still returns what was typed, and both saving and the
    // connection test rely on that.
    m_editSMTPPassword->setEchoMode(QLineEdit::Password);
    m_labelSMTPPassword = RightCaption(group, "m_labelSMTPPassword", "Pass&word:", m_editSMTPPassword);
    grid->addWidget(m_labelSMTPPassword, 6, 1);
    grid->addWidget(m_editSMTPPassword, 6, 2, 1, 2);
    m_buttonTestSMTPConn = new QPushButton(Tr("T&est Connection"), group);
    m_buttonTestSMTPConn->setObjectName(QStringLiteral("m_buttonTestSMTPConn"));
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and could then react to
    // the Enter key; this keeps Enter from starting a connection test.
    m_buttonTestSMTPConn->setAutoDefault(false);
    grid->addWidget(m_buttonTestSMTPConn, 7, 2);
    // Takes up the spare width in column 3, so the SSL choice and the port in column 2 stay narrow
    // while the host, username and password fields span both columns.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 3);
    m_checkPauseSMTP = Named(new QCheckBox(Tr("Pause sending v&ia SMTP"), group), "m_checkPauseSMTP",
                             "pause sending via SMTP check box", "Pause sending via SMTP");
    grid->addWidget(m_checkPauseSMTP, 8, 2, 1, 2);
    m_checkOneMsgPerSMTP =
        Named(new QCheckBox(Tr("&Only send one message per SMTP connection"), group), "m_checkOneMsgPerSMTP",
              "only send one message per SMTP connection check box", "Only send one message per SMTP connection");
    grid->addWidget(m_checkOneMsgPerSMTP, 9, 2, 1, 2);
    column->addWidget(group);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Email Notifications
    auto* notifications = new QWidget(m_tabwidgetServerOptions);
    notifications->setObjectName(QStringLiteral("m_pageEmailOptions"));
    m_tabwidgetServerOptions->addTab(notifications, Tr("Email Notifications"));
    auto* page = new QGridLayout(notifications);
    auto* account = new QGroupBox(Tr("Email Notifications Return Address"), notifications);
    account->setObjectName(QStringLiteral("m_groupReturnAddress"));
    auto* accountGrid = new QGridLayout(account);
    m_editNotifName = Field(this, account, "m_editNotifName", "Notification account name editable text",
                            "Enter notification account", 128);
    accountGrid->addWidget(RightCaption(account, "m_labelNotifName", "Account &name:", m_editNotifName), 0, 0);
    accountGrid->addWidget(m_editNotifName, 0, 1);
    m_editNotifEmailAddr =
        Field(this, account, "m_editNotifEmailAddr", "Notification account email address editable text",
              "Enter notification account email address", 63);
    accountGrid->addWidget(
        RightCaption(account, "m_labelNotifEmailAddr", "&Email address:", m_editNotifEmailAddr), 1, 0);
    accountGrid->addWidget(m_editNotifEmailAddr, 1, 1);
    // The two radio buttons exclude each other because they share the parent group box. Moving one
    // to another parent would let both be checked, and GetEmailPagesFromDlg reads only the second
    // one.
    m_radioAlwaysUseNofif = Named(
        new QRadioButton(Tr("&Always use the notification email account for the return address"), account),
        "m_radioAlwaysUseNofif",
        "always use the notification email account for the return address radio button",
        "Always use the notification email account for the return address");
    accountGrid->addWidget(m_radioAlwaysUseNofif, 2, 0, 1, 2);
    m_radioUseNotifIfEmailBlank = Named(
        new QRadioButton(Tr("&Only use the notification account if the logged in user's email address is blank"),
                         account),
        "m_radioUseNotifIfEmailBlank",
        "only use the notification account if the logged in users email address is blank radio button",
        "Only use the notification account if the logged in user's email address is blank");
    accountGrid->addWidget(m_radioUseNotifIfEmailBlank, 3, 0, 1, 2);
    page->addWidget(account, 0, 0, 1, 2);
    m_editNotifHyperlinkHostname = Field(this, notifications, "m_editNotifHyperlinkHostname",
                                         "Server host name to be used for file link in email editable text",
                                         "Enter server host name to be used for file link in email", 255);
    page->addWidget(RightCaption(notifications, "m_labelNotifHyperlinkHostname",
                            "&Server host name to be used for file link in email:", m_editNotifHyperlinkHostname),
                    1, 0);
    page->addWidget(m_editNotifHyperlinkHostname, 1, 1);
    page->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
}

// Fills the secure type list and connects the signals. It belongs after BuildEmailPages and before
// SetEmailPagesToDlg, which looks up the stored type among these items. A second call would add
// the items and connections again.
void CMOXServerOptionsDlg::InitializeEmailPages() {
    CZQDropdownData choices;
    VRMailUtils::MakeSslTypeDropdown(choices, nullptr);
    // The entries are numbered from 1 up to and including GetCount(); one that cannot be read is
    // left out. The type number goes in as the item's data, so the position in the list need not
    // equal the type.
    for (uint32_t i = 1; i <= choices.GetCount(); ++i) {
        uint32_t data = 0;
        CZQString text;
        if (choices.GetEntryAt(i, &data, text)) m_comboSMTPProtocol->addItem(ToQString(text), int32_t(data));
    }
    SetQtMacSizeFix(m_buttonTestSMTPConn);
    // Connected only after the list is filled: adding the first item to an empty combo box changes
    // its current index, which would otherwise already run the slot and write a port.
    connect(m_comboSMTPProtocol, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXServerOptionsDlg::slotSMTPProtocolSelChange);
    connect(m_buttonTestSMTPConn, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotTestSMTPConnection);
    // toggled fires only when the box changes state, so the starting state has to be set by hand
    // beside the connection.
    for (QWidget* w : SMTPControls()) {
        connect(m_checkEnableSMTP, &QCheckBox::toggled, w, &QWidget::setEnabled);
        w->setEnabled(m_checkEnableSMTP->isChecked());
    }
}

void CMOXServerOptionsDlg::SetEmailPagesToDlg(const CMOXOptions& o) {
    m_checkEnableSMTP->setChecked(o.GetEnableSMTP());
    m_checkPauseSMTP->setChecked(o.GetPauseSMTP());
    m_checkOneMsgPerSMTP->setChecked(o.GetOneMsgPerSMTPConnection());
    SetShownField(m_editSMTPHost, o.GetSMTPHost());
    SetShownField(m_editSMTPUsername, o.GetSMTPUsername());
    m_editSMTPPassword->setText(ToQString(o.GetSMTPPassword()));
    // For a stored type without an item findData gives -1, which leaves the list with no
    // selection.
    m_comboSMTPProtocol->setCurrentIndex(m_comboSMTPProtocol->findData(int(o.GetSendEmailSslType())));
    // Has to follow the selection above, because it records what the list shows at this moment as
    // the mark for "not changed by the user".
    Keep(m_keptSslType, m_comboSMTPProtocol, o.GetSendEmailSslType());
    // The stored port wins over the default the choice above wrote.
    m_editSMTPPort->setText(QString::number(o.GetSMTPPort()));
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group:
    // going from option 2 to another value, this line has no effect and the next one makes the
    // switch. Every value other than 2 shows as "always".
    m_radioUseNotifIfEmailBlank->setChecked(o.GetReturnAddressOption() == 2);
    m_radioAlwaysUseNofif->setChecked(o.GetReturnAddressOption() != 2);
    SetShownField(m_editNotifName, o.GetReturnEmailName());
    SetShownField(m_editNotifEmailAddr, o.GetReturnEmailAddress());
    SetShownField(m_editNotifHyperlinkHostname, o.GetHyperlinkHostname());
    // Applied again here because setChecked above emits no signal when the box already had that
    // state.
    for (QWidget* w : SMTPControls()) w->setEnabled(m_checkEnableSMTP->isChecked());
}

// Writes the fields of these two pages into the record and leaves its other fields as they are.
// The dialog's controls are only read.
void CMOXServerOptionsDlg::GetEmailPagesFromDlg(CMOXOptions& o) const {
    o.m_enableSMTP = m_checkEnableSMTP->isChecked();
    o.m_smtpHost = ShownFieldValue(m_editSMTPHost);
    // A secure type no item stands for (the list would say none, 0, which
    // is no valid type) stays as stored until the user chooses.
    o.m_sendEmailSslType = Unchanged(m_keptSslType, m_comboSMTPProtocol)
                               ? static_cast<int32_t>(m_keptSslType.stored)
                               : (m_comboSMTPProtocol->currentIndex() < 0 ? 0 : m_comboSMTPProtocol->currentData().toInt());
    // An empty or unusable port is stored as 0, without a message.
    o.m_smtpPort = Port(m_editSMTPPort);
    o.m_smtpUsername = ShownFieldValue(m_editSMTPUsername);
    o.m_smtpPassword = CZQStringFromQString(m_editSMTPPassword->text());
    o.m_pauseSMTP = m_checkPauseSMTP->isChecked();
    o.m_oneMsgPerSMTPConnection = m_checkOneMsgPerSMTP->isChecked();
    o.m_returnEmailName = ShownFieldValue(m_editNotifName);
    o.m_returnEmailAddress = ShownFieldValue(m_editNotifEmailAddr);
    // Only 2 and 0 are written, so a stored value such as 1, shown as "always", comes back as 0.
    o.m_returnAddressOption = static_cast<int16_t>(m_radioUseNotifIfEmailBlank->isChecked() ? 2 : 0);
    o.m_hyperlinkHostname = ShownFieldValue(m_editNotifHyperlinkHostname);
}

// Puts the default port of the chosen secure type into the port field, replacing whatever was
// there, including a port typed by hand. It runs for a user's choice and also when
// SetEmailPagesToDlg changes the selection.
void CMOXServerOptionsDlg::slotSMTPProtocolSelChange() {
    // With no selection the data would read as 0, and the port would be replaced by a default for
    // a type nobody chose.
    if (m_comboSMTPProtocol->currentIndex() < 0) return;
    const auto secure = static_cast<VRMailUtils::SslType>(m_comboSMTPProtocol->currentData().toInt());
    m_editSMTPPort->setText(QString::number(VRMailUtils::GetDefaultPort(VRMailUtils::kSMTP, secure)));
}

// Sends the values on the page, saved or not, to the server for a trial and reports the outcome.
// The options record is neither read nor changed. Without a document or its comms object it
// returns silently.
void CMOXServerOptionsDlg::slotTestSMTPConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    const CZQString host = ShownFieldValue(m_editSMTPHost);
    const uint16_t port = Port(m_editSMTPPort);
    // Checked before connecting, so an incomplete entry costs no server connection. Port gives 0
    // for an empty or out-of-range port as well as for a typed 0.
    if (host.IsEmpty() || port == 0) {
        MOXShowFailure(
            this, CZQString("Error testing SMTP connection: "),
            CMOXResult::Of(kCmdStatusInvalidParameter, CZQString("The port and host must be set.")));
        return;
    }
    MOXEmailConnectionTest settings;
    settings.host = host;
    settings.port = port;
    settings.userName = ShownFieldValue(m_editSMTPUsername);
    settings.password = CZQStringFromQString(m_editSMTPPassword->text());
    // The page's choice as it stands: no current item reads as 0.
    settings.secureType = m_comboSMTPProtocol->currentData().toInt();
    // The document connects: it waits for a background transfer that holds
    // the connection, and applies the server's default options on a first
    // connect.
    const uint8_t connected = doc->ServerConnect(false);
    if (connected != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error testing SMTP connection: "), comms->ResultOf(connected));
        return;
    }
    MOXEmailConnectionAnswer answer;
    const CMOXResult tested = comms->ResultOf(MOXTestEmailConnection(*comms, settings, answer));
    // Disconnects before any result is looked at, so each path after a successful connect closes
    // the connection, and it is not held while a message box waits for the user.
    comms->ServerDisconnect(false);
    // Two outcomes are kept apart: tested tells whether the request to the server itself worked,
    // answer.succeeded whether the server's mail test did.
    if (!tested.Ok()) {
        MOXShowFailure(this, CZQString("Error testing SMTP connection: "), tested);
        return;
    }
    // A request that worked but brought no answer ends here without a message.
    if (!answer.answered) return;
    if (answer.succeeded) {
        VRMessageBox(CZQString("The connection test was successful."), this, QMessageBox::Information, nullptr,
                     CZQString("Server Options"));
        return;
    }
    // The server's own text follows on a new line, so the user sees the reason it gave.
    CZQString text("The connection test failed.\r\n");
    text += answer.text;
    VRMessageBox(text, this, QMessageBox::Warning, nullptr, CZQString("Server Options"));
}
