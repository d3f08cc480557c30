// OK in server-database mode:
//   ServerConnect -> change/convert request, validate only -> success, or a
//   question by validation code (create tables: the request again with
//   create tables set) -> ServerDisconnect -> copy into the passed
//   connection on success.
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/MOXServerDatabaseValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/CMOXTestRDBMSConnectionResultsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr char kServerDatabaseTitle[] = "Tavrin MOX Server Database Connection";
constexpr char kErrorEditing[] = "Error editing connection: ";
// Assumed when there is no document to ask for the server's options; it leads to the full choice
// of connection types.
constexpr int32_t kWindowsServer = 1;

// The English text is the lookup key within this context, so changing either one makes Qt fall
// back to the untranslated text.
QString Tr(const char* text) { return QCoreApplication::translate("AddEditRDBMSConnection", text); }

// Takes untranslated texts and translates them here, so callers pass plain literals and must not
// call Tr themselves.
void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

QLineEdit* Field(QWidget* parent, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    Describe(edit, name, description);
    return edit;
}

QLabel* RowLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The buddy makes the label's & shortcut move the focus to the control, which is why the
    // control has to be created before its label.
    label->setBuddy(buddy);
    return label;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setMinimumSize(80, 25);
    Describe(button, name, description);
    return button;
}

// Label and control are hidden together, since a grid row takes up no height only when everything
// in it is hidden.
void ShowRow(QLabel* label, QWidget* control, bool shown) {
    label->setVisible(shown);
    control->setVisible(shown);
}

}  // namespace

CMOXAddEditRDBMSConnectionDlg::CMOXAddEditRDBMSConnectionDlg(QWidget* parent, CMOXClientDoc* doc,
                                                             CZQDbRDBMSConnection* connection, bool serverDatabase,
                                                             bool convert, bool inUse)
    : CMOXDialog(doc, kMOXDialogType_AddEditRDBMSConnectionDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_serverDatabase(serverDatabase),
      m_convert(convert),
      m_inUse(inUse),
      m_connection(connection) {
    // The validators belong to the dialog and must exist before InitializeCtrls attaches them.
    // They limit typing to 255 characters of text, 128 for the password, 1 to 999 for the
    // connection limits and 0 to 65535 for the port.
    m_textValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 255);
    m_passwordValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, 128);
    // This validator type excludes the characters it is given, here the colon.
    m_passwordValidator->SetCustomCharsToRestrict(CZQString(":"));
    m_limitValidator = new CVRLineEditNumericRangeValidator(this, 1, 999);
    m_portValidator = new CVRLineEditNumericRangeValidator(this, 0, 65535);
    // The order matters: InitializeCtrls fills, connects and hides controls that BuildForm
    // creates. The connection is held as a plain pointer and not deleted here, so it must outlive
    // the dialog; null means that a new one is being added.
    BuildForm();
    InitializeCtrls();
}

CMOXAddEditRDBMSConnectionDlg::~CMOXAddEditRDBMSConnectionDlg() = default;

// Creates and lays out the controls for all the connection types at once. Which rows are seen, the
// final title and the height are settled later by InitializeCtrls and slotConnectionTypeChanged.
void CMOXAddEditRDBMSConnectionDlg::BuildForm() {
    setObjectName(QStringLiteral("AddEditRDBMSConnection"));
    setModal(true);
    resize(736, 416);
    // The height follows the rows the type shows.
    m_requestedWidth = 736;
    m_horizontalResizeMode = kResizeRequested;
    // A placeholder title, replaced in InitializeCtrls once the mode is known.
    setWindowTitle(Tr("Add RDBMS Connection"));
    Describe(this, "Database connection dialog", "Use this dialog to describe a server database connection");
    auto* vbox = new QVBoxLayout(this);
    vbox->setSpacing(6);
    vbox->setContentsMargins(11, 11, 11, 11);
    m_plabelIntro =
        new QLabel(Tr("Select the Tavrin MOX Server connection type and enter the required information."), this);
    Describe(m_plabelIntro, "Introduction label", "What the dialog asks for");
    vbox->addWidget(m_plabelIntro);
    auto* typeRow = new QGridLayout();
    m_pcomboType = new QComboBox(this);
    Describe(m_pcomboType, "Connection type combo box", "Choose the connection type");
    m_plabelType = RowLabel(this, "Co&nnection Type:", m_pcomboType);
    typeRow->addWidget(m_plabelType, 0, 0);
    typeRow->addWidget(m_pcomboType, 0, 1);
    typeRow->setColumnStretch(1, 1);
    vbox->addLayout(typeRow);

    m_pgroupInfo = new QGroupBox(Tr("Connection Information"), this);
    Describe(m_pgroupInfo, "Connection information group box", "The location and credentials of the database");
    auto* grid = new QGridLayout(m_pgroupInfo);
    grid->setSpacing(6);
    m_peditName = Field(m_pgroupInfo, "Database name editable text", "Enter the database name");
    m_pcomboDSN = new QComboBox(m_pgroupInfo);
    m_pcomboDSN->setEditable(false);
    Describe(m_pcomboDSN, "Data source name combo box", "Choose the ODBC data source");
    m_peditHost = Field(m_pgroupInfo, "Host name editable text", "Enter the database host name");
    m_peditPort = Field(m_pgroupInfo, "Port editable text", "Enter the database port");
    m_peditUser = Field(m_pgroupInfo, "Username editable text", "Enter the database user name");
    m_peditPassword = Field(m_pgroupInfo, "Password editable text", "Enter the database password");
    // Created between the password and the minimum, because Qt's default tab order follows
    // creation: Tab goes from the password to Test and then to the limits.
    m_pbuttonTest = Button(m_pgroupInfo, "&Test", "test push button", "Test the connection");
    m_peditMinimum = Field(m_pgroupInfo, "Minimum connections editable text", "Enter the minimum number of connections");
    m_peditMaximum = Field(m_pgroupInfo, "Maximum connections editable text", "Enter the maximum number of connections");
    m_plabelName = RowLabel(m_pgroupInfo, "&Database Name:", m_peditName);
    m_plabelDSN = RowLabel(m_pgroupInfo, "&Data Source Name:", m_pcomboDSN);
    m_plabelHost = RowLabel(m_pgroupInfo, "&Host Name:", m_peditHost);
    m_plabelPort = RowLabel(m_pgroupInfo, "&Port:", m_peditPort);
    m_plabelUser = RowLabel(m_pgroupInfo, "&Username:", m_peditUser);
    m_plabelPassword = RowLabel(m_pgroupInfo, "P&assword:", m_peditPassword);
    m_plabelMinimum = RowLabel(m_pgroupInfo, "&Minimum number of connections:", m_peditMinimum);
    m_plabelMaximum = RowLabel(m_pgroupInfo, "Ma&ximum number of connections:", m_peditMaximum);
    // The position in this array is the grid row, starting at 0: name 0, data source 1, host 2,
    // port 3, user 4, password 5, minimum 6, maximum 7.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {m_plabelName, m_peditName}, {m_plabelDSN, m_pcomboDSN},         {m_plabelHost, m_peditHost},
        {m_plabelPort, m_peditPort}, {m_plabelUser, m_peditUser},        {m_plabelPassword, m_peditPassword},
        {m_plabelMinimum, m_peditMinimum}, {m_plabelMaximum, m_peditMaximum}};
    int row = 0;
    for (const auto& entry : rows) {
        grid->addWidget(entry.first, row, 0);
        grid->addWidget(entry.second, row, 1);
        ++row;
    }
    // Row 5 is the password's row in the array above, so the button stands beside that field.
    // Adding or moving an entry before it means changing this number.
    grid->addWidget(m_pbuttonTest, 5, 2);
    grid->setColumnStretch(1, 1);
    vbox->addWidget(m_pgroupInfo);
    vbox->addStretch(1);

    m_pbuttonOK = Button(this, "OK", "ok push button", "Save the connection");
    m_pbuttonOK->setDefault(true);
    m_pbuttonCancel = Button(this, "Cancel", "cancel push button", "Cancel changes to the connection");
    vbox->addLayout(MOXButtonRow({m_pbuttonOK, m_pbuttonCancel}, MOXRowSpace::kStretch));
    // Gives the type label's column the width of the longest label in the group plus 11 pixels, so
    // that the combo box roughly lines up with the fields below, which sit in a different layout.
    typeRow->setColumnMinimumWidth(0, m_plabelMaximum->sizeHint().width() + 11);
}

void CMOXAddEditRDBMSConnectionDlg::InitializeCtrls() {
    // A connection that already has a record id is a stored one and is edited through the update
    // request, whatever mode the caller asked for. This has to come first, as the title, the
    // intro, accept() and the help alias depend on the flag.
    if (m_connection && m_connection->GetDBRecordID() != 0) m_serverDatabase = false;
    if (m_serverDatabase)
        setWindowTitle(Tr(kServerDatabaseTitle));
    else
        setWindowTitle(m_connection ? Tr("Edit Connection") : Tr("Add Connection"));
    m_plabelIntro->setVisible(m_serverDatabase);
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    MOXSettleOkCancel(this, m_pbuttonOK, m_pbuttonCancel);
    SetQtMacSizeFix(m_pbuttonTest);

    int32_t platform = kWindowsServer;
    // Platform 1 offers PostgreSQL, Oracle and ODBC, 2 offers PostgreSQL and Oracle, and 3 offers
    // PostgreSQL alone. Without a document the value stays at 1.
    if (GetClientDoc()) GetClientDoc()->ClientCache()->GetServerOptions(this, &platform);
    // The type code is kept as item data and read back from there. PopulateControlsFromConnection
    // selects by position through the kEntry constants, so the order of these entries is tied to
    // them.
    m_pcomboType->addItem(Tr("PostgreSQL"), int(kVRDBPostgreSQL));
    if (platform != 3) m_pcomboType->addItem(Tr("Oracle"), int(kVRDBOracle));
    if (platform != 2 && platform != 3) m_pcomboType->addItem(Tr("ODBC - SQL Server"), int(kVRDBODBC));
    m_pcomboType->setCurrentIndex(0);
    // Called directly because the signal is not connected yet; it hides the rows the first type
    // does not use and fits the height.
    slotConnectionTypeChanged(0);

    for (QLineEdit* edit : {m_peditName, m_peditHost, m_peditUser}) edit->setValidator(m_textValidator);
    m_peditPassword->setValidator(m_passwordValidator);
    m_peditPort->setValidator(m_portValidator);
    m_peditMinimum->setValidator(m_limitValidator);
    m_peditMaximum->setValidator(m_limitValidator);
    m_peditPassword->setEchoMode(QLineEdit::Password);
    // Defaults for a new connection, the two ends of the validator's range;
    // PopulateControlsFromConnection overwrites them for an existing one.
    m_peditMinimum->setText(QStringLiteral("1"));
    m_peditMaximum->setText(QStringLiteral("999"));

    // Connected before the controls are filled, so that selecting the connection's type there
    // already switches the rows.
    connect(m_pcomboType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAddEditRDBMSConnectionDlg::slotConnectionTypeChanged);
    connect(m_pbuttonTest, &QPushButton::clicked, this, &CMOXAddEditRDBMSConnectionDlg::slotTestConnection);

    if (!m_connection) return;
    PopulateControlsFromConnection();
    // From here on the connection is in use: its type, location and credentials are locked, and of
    // the values just the two limits stay open to change. The locked fields are still read on OK,
    // so their values go along with the request.
    if (!m_inUse) return;
    m_pcomboType->setEnabled(false);
    m_pcomboDSN->setEnabled(false);
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_peditName, m_peditHost, m_peditPort, m_peditUser, m_peditPassword})
        SetQtWidgetReadOnly(edit, background, false);
    m_pbuttonTest->setEnabled(false);
    m_peditMinimum->setFocus(Qt::OtherFocusReason);
}

// Shows the rows that belong to the chosen type and fits the dialog's height to them. It runs on a
// change of the combo box and is also called directly where no signal would come.
void CMOXAddEditRDBMSConnectionDlg::slotConnectionTypeChanged(int index) {
    if (index >= m_pcomboType->count()) return;
    // A negative index means no selection: the rows stay as they are and just the height is fitted
    // again.
    if (index >= 0) {
        const int code = m_pcomboType->itemData(index).toInt();
        // Oracle and PostgreSQL are the ends of a range of codes that share the name, host and
        // port rows; ODBC needs the data source row instead.
        if (code >= kVRDBOracle && code <= kVRDBPostgreSQL) {
            ShowRow(m_plabelDSN, m_pcomboDSN, false);
            ShowRow(m_plabelName, m_peditName, true);
            ShowRow(m_plabelHost, m_peditHost, true);
            ShowRow(m_plabelPort, m_peditPort, true);
            // The same field serves both types, so its label has to follow the type: a service
            // name for Oracle, a database name otherwise.
            m_plabelName->setText(code == kVRDBOracle ? Tr("&Service Name:") : Tr("&Database Name:"));
        } else if (code == kVRDBODBC) {
            ShowRow(m_plabelName, m_peditName, false);
            ShowRow(m_plabelHost, m_peditHost, false);
            ShowRow(m_plabelPort, m_peditPort, false);
            ShowRow(m_plabelDSN, m_pcomboDSN, true);
        }
    }
    // The inner layout is invalidated before the outer one, so that sizeHint() below is worked out
    // from the rows now visible and not from a cached size.
    m_pgroupInfo->layout()->invalidate();
    m_pgroupInfo->updateGeometry();
    layout()->invalidate();
    setFixedHeight(sizeHint().height());
}

// Selects the connection's data source, adding it at the top when the list lacks it, so that
// editing does not silently switch to another source. It needs a non-null m_connection, which both
// callers make sure of.
void CMOXAddEditRDBMSConnectionDlg::SelectConnectionDSN() {
    int at = FindShownName(*m_pcomboDSN, m_connection->m_dataSource);
    if (at < 0) {
        m_pcomboDSN->insertItem(0, ToShownQString(m_connection->m_dataSource));
        // The raw bytes of the name are stored beside the shown text, as the display form need not
        // be the exact name.
        m_pcomboDSN->setItemData(0, RawNameBytes(m_connection->m_dataSource), kShownNameRawRole);
        at = 0;
    }
    m_pcomboDSN->setCurrentIndex(at);
}

// Copies the connection into the controls; m_connection must not be null. The type is selected
// first, and m_dataSource then goes to the data source list for ODBC or to the name field for the
// other two.
void CMOXAddEditRDBMSConnectionDlg::PopulateControlsFromConnection() {
    const short code = m_connection->GetConnectionVRDBType();
    if (code == kVRDBODBC) {
        m_pcomboType->setCurrentIndex(kEntryODBC);
        SelectConnectionDSN();
    } else if (code == kVRDBOracle || code == kVRDBPostgreSQL) {
        m_pcomboType->setCurrentIndex(code == kVRDBOracle ? kEntryOracle : kEntryPostgreSQL);
        SetShownField(m_peditName, m_connection->m_dataSource);
        SetShownField(m_peditHost, m_connection->m_hostName);
        SetShownField(m_peditPort, m_connection->m_port);
    }
    SetShownField(m_peditUser, m_connection->m_userName);
    // The password is converted directly, without the shown-name helpers used for the other texts,
    // and BuildNewConnectionFromDlg reads it back in the matching way.
    m_peditPassword->setText(ToQString(m_connection->m_password));
    m_peditMinimum->setText(QString::number(m_connection->m_minConnections));
    m_peditMaximum->setText(QString::number(m_connection->m_maxConnections));
    // Selecting the entry that is already current emits no signal. For PostgreSQL, the first
    // entry, the index stays 0, so the rows are brought up to date by this call.
    slotConnectionTypeChanged(m_pcomboType->currentIndex());
}

// Replaces the offered data sources. Clearing drops the selection, so an ODBC connection's own
// source is selected again afterwards, and added if the new list lacks it.
void CMOXAddEditRDBMSConnectionDlg::SetDSNList(const CZQStringList& names) {
    m_pcomboDSN->clear();
    CZQString name;
    // Positions start at 1, and the loop ends at the first one for which no string is returned.
    for (uint32_t i = 1; names.GetStringCopyAt(name, i); ++i) AddShownName(*m_pcomboDSN, name);
    if (m_connection && m_connection->GetConnectionVRDBType() == kVRDBODBC) SelectConnectionDSN();
}

short CMOXAddEditRDBMSConnectionDlg::CurrentVRDBType() const {
    const int index = m_pcomboType->currentIndex();
    // 0 stands for no selection, and BuildNewConnectionFromDlg then sets no type.
    return index < 0 ? 0 : static_cast<short>(m_pcomboType->itemData(index).toInt());
}

// Returns a new object that the caller owns; both callers hold it in a unique_ptr. It carries no
// record id from m_connection, so a caller that needs one sets it afterwards.
CZQDbRDBMSConnection* CMOXAddEditRDBMSConnectionDlg::BuildNewConnectionFromDlg() const {
    auto* entered = new CZQDbRDBMSConnection();
    const short code = CurrentVRDBType();
    if (code != 0) entered->SetConnectionByVRDBType(code);
    if (code >= kVRDBOracle && code <= kVRDBPostgreSQL) {
        // m_dataSource has a different meaning per type: the database name for PostgreSQL, the
        // service name for Oracle and the data source name for ODBC.
        entered->m_dataSource = ShownFieldValue(m_peditName);
        entered->m_hostName = ShownFieldValue(m_peditHost);
        entered->m_port = ShownFieldValue(m_peditPort);
    } else if (code == kVRDBODBC) {
        entered->m_dataSource = CurrentRawName(*m_pcomboDSN);
    }
    entered->m_userName = ShownFieldValue(m_peditUser);
    entered->m_password = CZQStringFromQString(m_peditPassword->text());
    // toInt gives 0 for an empty text or one that is not a number.
    entered->m_minConnections = m_peditMinimum->text().toInt(nullptr, 10);
    entered->m_maxConnections = m_peditMaximum->text().toInt(nullptr, 10);
    return entered;
}

// Closes the dialog only after the server has agreed, or the user has confirmed; otherwise it
// stays open with the entries kept for another try.
void CMOXAddEditRDBMSConnectionDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    // Equal limits pass. A minimum of 5 with a maximum of 3 is refused, and so is an empty maximum
    // against a minimum of 1, since it reads as 0. The check comes before anything is sent.
    if (m_peditMaximum->text().toInt(nullptr, 10) < m_peditMinimum->text().toInt(nullptr, 10)) {
        VRMessageBox(CZQString("The maximum number of connections allowed must not be less than the minimum number "
                               "of connections allowed."),
                     this, QMessageBox::NoIcon);
        m_peditMaximum->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::unique_ptr<CZQDbRDBMSConnection> entered(BuildNewConnectionFromDlg());
    bool success = false;
    if (m_serverDatabase) {
        success = ValidateServerDatabase(*entered) == kSuccess;
        // In this mode the requests just validate, so the result reaches the caller through its
        // own connection object. It is written on success alone, and a cancelled or refused
        // attempt leaves it unchanged.
        if (success && m_connection) m_connection->CopyFrom(*entered);
    } else {
        success = AcceptAddOrEdit(*entered);
    }
    entered.reset();
    if (success) CMOXDialog::accept();
}

// Sends an update when there is a connection to edit, else an add. It relies on accept() having
// checked the document and its Comms.
bool CMOXAddEditRDBMSConnectionDlg::AcceptAddOrEdit(const CZQDbRDBMSConnection& entered) {
    CMOXComms* comms = GetClientDoc()->Comms();
    CMOXResult result;
    if (m_connection) {
        CZQDbRDBMSConnection edited(entered);
        // The entered values carry no id, so the copy takes the stored one to tell the server
        // which record to update. m_connection itself is not changed here.
        edited.SetDBRecordID(m_connection->GetDBRecordID());
        result = comms->ResultOf(comms->UpdateRDBMSConnection(edited));
        MOXShowFailure(this, CZQString(kErrorEditing), result);
    } else {
        result = comms->ResultOf(comms->AddRDBMSConnection(entered));
        MOXShowFailure(this, CZQString("Error adding connection: "), result);
    }
    // The dialog closes on this value, so after a failed request the user can correct the entries
    // and press OK again.
    return result.Ok();
}

CMOXAddEditRDBMSConnectionDlg::eOutcome CMOXAddEditRDBMSConnectionDlg::ValidateServerDatabase(
    CZQDbRDBMSConnection& entered) {
    // The server's own database is described without a record id. It agrees with m_connection,
    // since InitializeCtrls has left this mode for one with an id.
    entered.SetDBRecordID(0);
    CMOXClientDoc* doc = GetClientDoc();
    // The scope lasts until this method returns. The reply is judged inside it, so a second
    // request made after a question still goes over the same connection.
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) {
        // No request was sent, so there is no reply to show, and an empty one stands in while the
        // connection's status gives the reason.
        ShowRequestFailure(connection.Status(), MOXServerDatabaseAnswer());
        return kStayOpen;
    }
    MOXServerDatabaseAnswer reply;
    const CMOXResult result =
        MOXChangeConvertServerDatabase(*doc->Comms(), entered, m_convert, true, false, reply);
    return JudgeServerDatabaseReply(result.status, reply, entered);
}

void CMOXAddEditRDBMSConnectionDlg::ShowRequestFailure(uint8_t status, const MOXServerDatabaseAnswer& reply) {
    // A request can end with an OK status and still bring no reply. That is shown as a general
    // error, as an OK status would not read as a failure.
    if (status == kCmdStatusOK) status = kCmdStatusGeneralError;
    // The reply's own text, or the status's when no reply came.
    MOXShowFailure(this, CZQString(kErrorEditing), CMOXResult::Of(status, reply.text));
}

void CMOXAddEditRDBMSConnectionDlg::ShowValidationText(const MOXServerDatabaseAnswer& reply) {
    const CZQString& text = reply.text;
    VRMessageBox(text.IsEmpty() ? CZQString("The server database location failed validation.") : text, this,
                 QMessageBox::Information, nullptr, CZQString(kServerDatabaseTitle));
}

// Repeats the request with table creation on, after the user agreed to it. A validation failure is
// now just shown and not judged again, so the same question cannot come up in a loop.
CMOXAddEditRDBMSConnectionDlg::eOutcome CMOXAddEditRDBMSConnectionDlg::SendCreatingTables(
    const CZQDbRDBMSConnection& entered) {
    MOXServerDatabaseAnswer reply;
    const uint8_t status =
        MOXChangeConvertServerDatabase(*GetClientDoc()->Comms(), entered, m_convert, true, true, reply)
            .status;
    if (status != kCmdStatusOK || !reply.replied) {
        ShowRequestFailure(status, reply);
        return kStayOpen;
    }
    if (!reply.validationFailed) return kSuccess;
    ShowValidationText(reply);
    return kStayOpen;
}

// Turns the server's reply into success or staying open, asking the user where the validation code
// leaves a choice. The codes for converting and for changing are handled apart, and the convert
// branch returns on every path, so the switch serves changes alone.
CMOXAddEditRDBMSConnectionDlg::eOutcome CMOXAddEditRDBMSConnectionDlg::JudgeServerDatabaseReply(
    uint8_t status, const MOXServerDatabaseAnswer& reply, const CZQDbRDBMSConnection& entered) {
    // This is tested first because the validation fields mean something only when a reply arrived.
    if (status != kCmdStatusOK || !reply.replied) {
        ShowRequestFailure(status, reply);
        return kStayOpen;
    }
    if (!reply.validationFailed) return kSuccess;
    const CZQString title(kServerDatabaseTitle);
    const CZQString& text = reply.text;
    const uint32_t code = reply.validationResult;
    if (m_convert) {
        // Converting into a database that already holds data is refused outright, with the
        // server's text added on a new line if there is one.
        if (code == kValidateForConvDestODBCTablesContainData) {
            CZQString message("Tavrin MOX cannot convert data into a populated database.");
            if (!text.IsEmpty()) {
                message += "\n";
                message += text;
            }
            VRMessageBox(message, this, QMessageBox::Information, nullptr, title);
            return kStayOpen;
        }
        if (code == kValidateForConvDestNoTablesFound) {
            const bool create = VRMessageBoxYesNo(CZQString("There are no tables found in the specified location. \n"
                                                            "Do you want to create the server database tables?"),
                                                  this, true, title, QMessageBox::Warning);
            return create ? SendCreatingTables(entered) : kStayOpen;
        }
        ShowValidationText(reply);
        return kStayOpen;
    }
    switch (code) {
    // Saying yes counts as success without a second request, although the validation reported a
    // failure: the user has accepted what it warned about.
    case kValidateForChangeToServDBInUse:
        return VRMessageBoxYesNo(CZQString("The server database is configured for use by another Tavrin MOX Server. "
                                           "Reconfiguring a server database that is in use may have unintended "
                                           "consequences.\nAre you sure you want to reconfigure the server "
                                           "database?"),
                                 this, false, title, QMessageBox::Warning)
                   ? kSuccess
                   : kStayOpen;
    case kValidateForChangeToNoTablesFound:
        // The answer is the position of the button: 0 is Create and sends the second request,
        // anything else keeps the dialog open.
        return VRAskBox(CZQString("There are no tables found in the specified location. \nDo you want to create a "
                                  "server database initialized with default data?"),
                        this, QMessageBox::Warning, "Create", "Cancel", nullptr, title, 0, 1) == 0
                   ? SendCreatingTables(entered)
                   : kStayOpen;
    case kValidateForChangeToNoTablePlusNonRDBMSFound: {
        const int answer = VRAskBox(
            CZQString("There are no tables found in the specified location. An old non-RDBMS database was found. Do "
                      "you want to import this database or create a server database initialized with default data? "
                      "The Tavrin MOX Server must be restarted for the changes to take effect."),
            this, QMessageBox::Warning, "Import", "Create Default", "Cancel", title, 0, 2);
        // Answer 0 is Import, which must not create tables and so sends nothing more. It needs a
        // connection to copy the entries into, since that is how the choice gets back to the
        // caller. Answer 1 is Create Default, and 2 is Cancel.
        if (answer == 0) return m_connection ? kSuccess : kStayOpen;
        return answer == 1 ? SendCreatingTables(entered) : kStayOpen;
    }
    case kValidateForChangeToOldServDBInUse:
        // The question consists of the server's text alone, so without a text there is nothing to
        // ask and the dialog stays open.
        if (text.IsEmpty()) return kStayOpen;
        return VRMessageBoxYesNo(text, this, false, title, QMessageBox::Warning) ? kSuccess : kStayOpen;
    default:
        ShowValidationText(reply);
        return kStayOpen;
    }
}

// Tests the values as they stand in the controls, without saving them or closing the dialog. The
// limits are not compared here as they are in accept().
void CMOXAddEditRDBMSConnectionDlg::slotTestConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    std::unique_ptr<CZQDbRDBMSConnection> entered(BuildNewConnectionFromDlg());
    // The id goes into the temporary object, so an existing connection is tested under its own
    // record with the values now entered.
    if (m_connection) entered->SetDBRecordID(m_connection->GetDBRecordID());
    uint32_t result = 0;
    CZQString text;
    const CMOXResult tested =
        doc->Comms()->ResultOf(doc->Comms()->TestRDBMSConnection(entered.get(), result, text));
    // A failed request shows why, not an empty report.
    if (!tested.Ok() && text.IsEmpty()) text = tested.text;
    // The results dialog opens for a failed test as well as for a good one, since the text holds
    // the outcome in both cases.
    CMOXTestRDBMSConnectionResultsDlg results(this, doc, text);
    results.exec();
}

CZQString CMOXAddEditRDBMSConnectionDlg::GetF1HelpAlias() {
    // The mode is looked at first, because a server database connection may also come with an
    // m_connection. InitializeCtrls may have cleared the flag, and a stored connection then gets
    // the help for editing.
    if (m_serverDatabase)
        return CZQString(m_convert ? "TavrinMOXServerDatabaseConnectionConvert"
                                   : "TavrinMOXServerDatabaseConnectionChange");
    return CZQString(m_connection ? "EditConnectionRDBMS" : "Server Options RDBMS Connections");
}
