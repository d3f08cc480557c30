// The server options dialog's "Server Database" and "RDBMS Connections"
// pages. Nothing here is a field of the options record: the server's
// connections and the mainlines behind each are read when one of the pages
// is first shown (a list request, then one bundle over every connection),
// and Add, Edit and Delete act on the server at once. Change only keeps a
// pending new server database location, which OK sends first; a failure to
// send it is told and keeps the dialog open, as is a connection list the
// server does not give. Convert (with no unsaved change) and Upgrade run in
// the conversion progress dialog.
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXServerDatabaseValues.h"
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"
#include "records/MOXCmdStatus.h"

using namespace moxserveroptions;

namespace {

// Wrapping is set on every call, so a caption stays on one line unless the caller passes true, as
// the long notes of both pages do.
QLabel* Text(QWidget* parent, const char* objectName, const char* text, bool wrap = false) {
    QLabel* label = Caption(parent, objectName, text, nullptr, false);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* Button(QWidget* parent, const char* objectName, const char* text, const char* name,
                    const char* description) {
    auto* button = Named(new QPushButton(Tr(text), parent), objectName, name, description);
    // A push button in a Qt dialog is auto-default unless told otherwise: with the focus on it,
    // Enter would press it. Switched off, Enter goes to the dialog's default button, OK.
    button->setAutoDefault(false);
    return button;
}

// The same location: type, data source, host, port and user (the server's
// list carries no password).
bool SameLocation(const CZQDbRDBMSConnection& a, const CZQDbRDBMSConnection& b) {
    // The limits on the number of connections are not compared here; RebuildRDBMSConnectionList
    // tests them beside this call.
    return a.m_rdbmsType == b.m_rdbmsType && a.m_dataSource == b.m_dataSource && a.m_hostName == b.m_hostName &&
           a.m_port == b.m_port && a.m_userName == b.m_userName;
}

// The right to create mainlines, which upgrading a location needs.
constexpr uint32_t kCreateMainlineCommand = 5;

// Values of GetConnectionVRDBType(), used to pick the caption of the database name. m_rdbmsType is
// compared with the enumerators of CZQDbRDBMSConnection instead, such as kOracle; do not mix the
// two without checking their numbers.
constexpr short kTypeODBC = 2, kTypeOracle = 3, kTypeMySQL = 4, kTypePostgreSQL = 5;

}  // namespace

// Creates the widgets of both pages and nothing more: signals are connected in
// InitializeDatabasePages, and the texts shown here as "<unknown>" and "<not set>" stand until
// RebuildRDBMSConnectionList has an answer from the server.
void CMOXServerOptionsDlg::BuildDatabasePages() {
    // Server Database
    auto* database = new QWidget(m_tabwidgetServerOptions);
    database->setObjectName(QStringLiteral("m_pageServerDatabase"));
    // This title and "RDBMS Connections" below are also looked up as text, when InitializeCtrls
    // indents the list entries and when slotServerOptionTabChanged decides whether to read the
    // connections. A title changed here alone would leave the page unfilled.
    m_tabwidgetServerOptions->addTab(database, Tr("Server Database"));
    auto* column = new QVBoxLayout(database);
    auto* group = new QGroupBox(Tr("Default Server Database"), database);
    group->setObjectName(QStringLiteral("m_groupServerDatabase"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(Text(group, "m_labelServerDatabase",
                         "Each Tavrin MOX server stores its settings in the server default database. You can "
                         "configure the database location or convert the database to a different type. Some "
                         "mainlines may not be stored in the same RDBMS as the server database.",
                         true),
                    0, 0, 1, 3);
    auto* info = new QGroupBox(Tr("Connection Information"), group);
    info->setObjectName(QStringLiteral("m_groupServerDBConnection"));
    auto* infoGrid = new QGridLayout(info);
    m_labelServerDBType = Text(info, "m_labelServerDBType", "Database type:");
    m_valueServerDBType = Text(info, "m_valueServerDBType", "<unknown>");
    m_labelServerDBName = Text(info, "m_labelServerDBName", "Database name:");
    m_valueServerDBName = Text(info, "m_valueServerDBName", "<not set>");
    m_labelServerDBUser = Text(info, "m_labelServerDBUser", "Username:");
    m_valueServerDBUser = Text(info, "m_valueServerDBUser", "<not set>");
    // A QLabel guesses by default whether its text is rich text. These three show names that come
    // from the server, and a database called "<b>x</b>" has to appear as typed, not as a bold x.
    for (QLabel* value : {m_valueServerDBType, m_valueServerDBName, m_valueServerDBUser})
        value->setTextFormat(Qt::PlainText);
    infoGrid->addWidget(m_labelServerDBType, 0, 0);
    infoGrid->addWidget(m_valueServerDBType, 0, 2);
    infoGrid->addWidget(m_labelServerDBName, 1, 0);
    infoGrid->addWidget(m_valueServerDBName, 1, 2);
    infoGrid->addWidget(m_labelServerDBUser, 2, 0);
    infoGrid->addWidget(m_valueServerDBUser, 2, 2);
    infoGrid->addItem(new QSpacerItem(12, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    infoGrid->setColumnStretch(2, 1);
    grid->addWidget(info, 1, 0, 1, 3);
    m_buttonChangeServerDB = Button(group, "m_buttonChangeServerDB", "C&hange", "Change server database push button",
                                    "Change server database");
    m_buttonConvertServerDB = Button(group, "m_buttonConvertServerDB", "C&onvert",
                                     "Convert server database push button", "Convert server database");
    grid->addWidget(m_buttonChangeServerDB, 2, 0);
    grid->addWidget(m_buttonConvertServerDB, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    // Starts hidden; RebuildRDBMSConnectionList shows it while a change of location is pending or
    // the server's own connection is flagged as modified.
    m_labelServerDBWarning = Text(group, "m_labelServerDBWarning",
                                  "Note: This database configuration reflects changes made to the server database. "
                                  "Changes will take effect when the server is restarted.",
                                  true);
    grid->addWidget(m_labelServerDBWarning, 3, 0, 1, 3);
    column->addWidget(group);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // RDBMS Connections
    auto* connections = new QWidget(m_tabwidgetServerOptions);
    connections->setObjectName(QStringLiteral("m_pageRDBMSConnections"));
    m_tabwidgetServerOptions->addTab(connections, Tr("RDBMS Connections"));
    auto* rows = new QGridLayout(connections);
    rows->addWidget(Text(connections, "m_labelRDBMSConn",
                         "Tavrin MOX mainlines are stored in the same RDBMS-based database as the server database by "
                         "default. Mainlines may be hosted on separate RDBMS-based databases. You must define the "
                         "RDBMS connection information for mainlines not stored in the default location.",
                         true),
                    0, 0, 1, 5);
    m_treewidgetRDBMSConnections = Named(new CMOXTreeWidget(connections, true), "m_treewidgetRDBMSConnections",
                                         "RDBMS connections list", "RDBMS connections");
    // Connections are the top rows and their mainlines the child rows, so the top level needs its
    // expand arrows.
    m_treewidgetRDBMSConnections->setRootIsDecorated(true);
    m_treewidgetRDBMSConnections->setHeaderLabels({Tr("Connection/Mainline"), Tr("Type"), Tr("Username"), Tr("Format")});
    rows->addWidget(m_treewidgetRDBMSConnections, 1, 0, 1, 5);
    rows->addWidget(Text(connections, "m_labelRDBMSServerDBWarning",
                         "* Server database connection. To modify, click the Change button on the Server Database "
                         "tab."),
                    2, 0, 1, 5);
    m_buttonRDBMSAdd = Button(connections, "m_buttonRDBMSAdd", "&Add", "RDBMS add push button", "RDBMS add");
    m_buttonRDBMSEdit = Button(connections, "m_buttonRDBMSEdit", "&Edit", "RDBMS edit push button", "RDBMS edit ");
    m_buttonRDBMSDelete =
        Button(connections, "m_buttonRDBMSDelete", "&Delete", "RDBMS delete push button", "RDBMS delete");
    m_buttonRDBMSUpgrade =
        Button(connections, "m_buttonRDBMSUpgrade", "&Upgrade", "RDBMS upgrade push button", "RDBMS upgrade ");
    m_buttonRDBMSUpgrade->setToolTip(Tr("Upgrade all mainlines in database"));
    rows->addWidget(m_buttonRDBMSAdd, 3, 0);
    rows->addWidget(m_buttonRDBMSEdit, 3, 1);
    rows->addWidget(m_buttonRDBMSDelete, 3, 2);
    rows->addWidget(m_buttonRDBMSUpgrade, 3, 3);
    rows->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 4);
}

// Called from InitializeCtrls once the form is built. It ends with slotUpdateRDBMSEnables, which
// with nothing selected leaves Edit, Delete and Upgrade disabled from the start.
void CMOXServerOptionsDlg::InitializeDatabasePages() {
    m_labelServerDBWarning->hide();
    for (QPushButton* b : {m_buttonChangeServerDB, m_buttonConvertServerDB, m_buttonRDBMSAdd, m_buttonRDBMSEdit,
                           m_buttonRDBMSDelete, m_buttonRDBMSUpgrade})
        SetQtMacSizeFix(b);
    connect(m_treewidgetRDBMSConnections, &QTreeWidget::itemSelectionChanged, this,
            &CMOXServerOptionsDlg::slotUpdateRDBMSEnables);
    // Activating a row reaches the slot whatever the state of the Edit button, which is why
    // slotEditRDBMSConnection itself turns away an empty selection and the server database's row.
    connect(m_treewidgetRDBMSConnections, &QTreeWidget::itemActivated, this,
            &CMOXServerOptionsDlg::slotEditRDBMSConnection);
    connect(m_buttonChangeServerDB, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotChangeServerDatabase);
    connect(m_buttonConvertServerDB, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotConvertServerDatabase);
    connect(m_buttonRDBMSUpgrade, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotUpgradeRDBMSConnection);
    connect(m_buttonRDBMSAdd, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotAddRDBMSConnection);
    connect(m_buttonRDBMSEdit, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotEditRDBMSConnection);
    connect(m_buttonRDBMSDelete, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotDeleteRDBMSConnection);
    slotUpdateRDBMSEnables();
}

// The record behind the selected row, or null without a selection. The pointer is borrowed: it
// leads into m_listRDBMSConnections or to the pending connection, and must not be used after
// RebuildRDBMSConnectionList, which deletes the list's records.
CZQDbRDBMSConnection* CMOXServerOptionsDlg::GetSelectedRDBMSConnection() const {
    const QTreeWidgetItem* item = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    return item ? static_cast<CZQDbRDBMSConnection*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Reads everything again from the server: the list of connections, then one answer per connection
// with its format and mainlines. Answers are paired with connections by position, each pair
// becomes a row with child rows, and the former selection is restored by record ID. Pointers taken
// from the list before the call are dead after it.
void CMOXServerOptionsDlg::RebuildRDBMSConnectionList() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return slotUpdateRDBMSEnables();
    const CZQDbRDBMSConnection* selected = GetSelectedRDBMSConnection();
    // The ID is copied out because the record itself is deleted a few lines below. Minus one
    // stands for no selection, since 0 is a real ID, that of the server database.
    int64_t remembered = selected ? int64_t(selected->GetDBRecordID()) : -1;
    // Rows first: they point into the list.
    m_treewidgetRDBMSConnections->clear();
    m_listRDBMSConnections.EmptyListAndDeleteContents();
    m_listDSNs.EmptyListAndDeleteContents();
    const CMOXResult listed =
        comms->ResultOf(comms->GetRDBMSConnectionList(m_listRDBMSConnections, &m_listDSNs));
    // Told, so an empty page is not taken for a server without connections;
    // the next visit asks again.
    MOXShowFailure(this, CZQString("Error getting the RDBMS connections: "), listed);
    std::vector<MOXRDBMSDatabases> answers;
    // The second request goes out only when the first succeeded; on a failure the page stays empty
    // and the count of 0 makes slotServerOptionTabChanged try again.
    if (listed.Ok() && MOXGetRDBMSDatabases(*comms, m_listRDBMSConnections, answers).Ok() &&
        !answers.empty()) {
        const uint32_t count = static_cast<uint32_t>(answers.size());
        // A reply that does not answer every connection shows none.
        if (count == m_listRDBMSConnections.GetCount()) {
            // The list counts from 1 and the vector from 0: with three connections, answers[0] to
            // answers[2] belong to positions 1 to 3.
            for (uint32_t i = 1; i <= count; ++i) {
                const MOXRDBMSDatabases& answer = answers[i - 1];
                // Inside the loop this name is the connection record and hides the CMOXResult
                // called the same above.
                CZQDbRDBMSConnection* listed = m_listRDBMSConnections.FetchDbRDBMSConnectionAt(i);
                if (!answer.answered || !listed) continue;
                CZQDbRDBMSConnection* shown = listed;
                // Record ID 0 marks the server database's own connection. The other methods here
                // rely on it too: that row cannot be edited, deleted or upgraded, only altered
                // through Change.
                const bool serverDatabase = listed->GetDBRecordID() == 0;
                if (serverDatabase) {
                    if (m_pNewServerDBConnection && SameLocation(*listed, *m_pNewServerDBConnection) &&
                        listed->m_maxConnections == m_pNewServerDBConnection->m_maxConnections &&
                        listed->m_minConnections == m_pNewServerDBConnection->m_minConnections)
                        m_pNewServerDBConnection.reset();  // the server has taken the change over
                    // While a change is pending, the labels, the row and the row's pointer all use
                    // the pending copy, which the dialog owns, not the list.
                    if (m_pNewServerDBConnection) shown = m_pNewServerDBConnection.get();
                    // The modified flag has to be read at this point: further down the same flag
                    // is set to mark an old database format.
                    m_labelServerDBWarning->setVisible(m_pNewServerDBConnection || listed->IsModified());
                    m_valueServerDBType->setText(QString::fromLatin1(shown->GetConnectionTypeString()));
                    m_valueServerDBName->setText(ToShownQString(shown->m_dataSource));
                    m_valueServerDBUser->setText(ToShownQString(shown->m_userName));
                    const short type = shown->GetConnectionVRDBType();
                    // MySQL and PostgreSQL have a database name, ODBC a data source, Oracle a
                    // service. A type outside these four leaves the caption as it was.
                    if (type == kTypeMySQL || type == kTypePostgreSQL)
                        m_labelServerDBName->setText(Tr("Database name:"));
                    else if (type == kTypeODBC)
                        m_labelServerDBName->setText(Tr("Data Source/Service name:"));
                    else if (type == kTypeOracle)
                        m_labelServerDBName->setText(Tr("Service name:"));
                }
                auto* row = new CMOXTreeWidgetItem(m_treewidgetRDBMSConnections);
                row->setText(0, ToShownQString(shown->GetConnectionSourceString(true)));
                QString type = QString::fromLatin1(shown->GetConnectionTypeString());
                if (serverDatabase) type += QLatin1Char('*');
                row->setText(1, type);
                row->setText(2, ToShownQString(shown->m_userName));
                const uint8_t status = answer.status;
                QString format;
                // The status of the answer becomes the Format column: OK gives "Current", the old
                // format status "Old", and anything else the server's text in brackets, or
                // "Unknown" when it sent none.
                if (status == kCmdStatusOK) {
                    format = Tr("Current");
                } else if (status == kCmdStatusOldDatabaseFormat) {
                    format = Tr("Old");
                    // slotUpdateRDBMSEnables reads this flag to offer Upgrade, so it must be set
                    // before the row can be selected again.
                    shown->SetModified(true);
                } else {
                    const CZQString& error = answer.text;
                    format = error.IsEmpty() ? Tr("Unknown") : QStringLiteral("[") + ToShownQText(error, false) + "]";
                }
                row->setText(3, format);
                // The row holds a plain pointer and owns nothing; the record must outlive the row.
                row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(shown));
                auto child = [&](const QString& text) {
                    auto* item = new CMOXTreeWidgetItem(row, QStringList(text));
                    // Enabled but not selectable: a selection is thus a connection row, and
                    // GetSelectedRDBMSConnection never meets a mainline row, which carries no
                    // pointer.
                    item->setFlags(Qt::ItemIsEnabled);
                };
                if (!answer.serverDatabase.IsEmpty()) child(Tr("<server db>"));
                for (const CZQString& name : answer.inUse) child(ToShownQString(name));
                for (const CZQString& name : answer.available) child(ToShownQString(name) + Tr(" (removed)"));
                // Selects the row with the remembered ID and then forgets it. If that connection
                // was deleted meanwhile, no row matches and nothing is selected.
                if (remembered != -1 && remembered == int64_t(shown->GetDBRecordID())) {
                    row->setSelected(true);
                    remembered = -1;
                }
            }
        }
    }
    for (int c = 0; c < m_treewidgetRDBMSConnections->columnCount(); ++c)
        m_treewidgetRDBMSConnections->resizeColumnToContents(c);
    m_treewidgetRDBMSConnections->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateRDBMSEnables();
}

// Runs on each change of selection and after each rebuild. Edit and Delete need a selected
// connection other than the server database; Upgrade also needs the old format mark and the user's
// right to create mainlines.
void CMOXServerOptionsDlg::slotUpdateRDBMSEnables() {
    const CZQDbRDBMSConnection* selected = GetSelectedRDBMSConnection();
    const bool location = selected && selected->GetDBRecordID() != 0;
    m_buttonRDBMSEdit->setEnabled(location);
    m_buttonRDBMSDelete->setEnabled(location);
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // The order of the tests matters: location is false for a null selection, so selected is not
    // dereferenced then, and the cache is tested before it is asked for the right.
    m_buttonRDBMSUpgrade->setEnabled(location && selected->IsModified() && cache &&
                                      cache->CanUserDo(kCreateMainlineCommand));
}

// Asks for a target location, starting from a copy of the current one, then converts in the
// progress dialog. Any cancelled step leaves this dialog open.
void CMOXServerOptionsDlg::slotConvertServerDatabase() {
    CMOXOptions current;
    GetServerOptionsFromDlg(current);
    CZQReqBuffer buffer;
    current.WriteMembersToReqBuffer(buffer);
    // The controls are read as OK would read them and compared with the snapshot taken by
    // SetServerOptionsToDlg. A pending location is tested separately, because it is not part of
    // the options record.
    if (m_pNewServerDBConnection || !buffer.BufferCompare(m_bufOriginalOptions)) {
        VRMessageBox(CZQString("Unable to convert while there are unsaved changes."), this, QMessageBox::Information,
                     nullptr, CZQString("Server Options"));
        return;
    }
    const CZQDbRDBMSConnection* own = m_listRDBMSConnections.FetchDbRDBMSConnectionByRecordID(0);
    // Null when the server's list has not been read or could not be, as the record is looked up in
    // that list.
    if (!own) return;
    CZQDbRDBMSConnection target(*own);
    // The current location less the part that names the database itself.
    if (target.m_rdbmsType == CZQDbRDBMSConnection::kOracle) {
        target.m_userName.Empty(0);
        target.m_password.Empty(0);
    } else {
        target.m_dataSource.Empty(0);
    }
    {
        CMOXAddEditRDBMSConnectionDlg dialog(this, GetClientDoc(), &target, true, true, false);
        dialog.SetDSNList(m_listDSNs);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    int result = 0;
    {
        CMOXConvertServerDbProgressDlg progress(this, GetClientDoc(), &target, CZQString(), false, nullptr);
        result = progress.exec();
    }
    // A finished conversion closes the dialog as if cancelled: the check above has shown that
    // there are no changed options to send.
    if (result == QDialog::Accepted) reject();
}

// Uses the same progress dialog as Convert, but with a list of locations in place of a target:
// here the list has one entry, the selected connection.
void CMOXServerOptionsDlg::slotUpgradeRDBMSConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQDbRDBMSConnection* selected = GetSelectedRDBMSConnection();
    if (!doc || !doc->Comms() || !selected || selected->GetDBRecordID() == 0) return;
    CZQDbRDBMSConnectionList locations;
    // A clone goes into the list, so the progress dialog does not work on the record that the
    // page's row points to.
    locations.AddDbRDBMSConnectionToList(selected->Clone());
    int result = 0;
    {
        CMOXConvertServerDbProgressDlg progress(this, doc, nullptr, CZQString(), false, &locations);
        result = progress.exec();
    }
    if (result != QDialog::Accepted) return;
    m_bRefreshNeeded = true;
    // Asks the server again, so that the Format column and the Upgrade button follow the upgraded
    // state.
    RebuildRDBMSConnectionList();
}

// The first change edits the list's own record for ID 0 and then copies it to the pending
// connection; a later change edits the pending connection directly. Nothing is sent until
// AcceptPendingServerDatabase.
void CMOXServerOptionsDlg::slotChangeServerDatabase() {
    const bool pending = m_pNewServerDBConnection != nullptr;
    CZQDbRDBMSConnection* target =
        pending ? m_pNewServerDBConnection.get() : m_listRDBMSConnections.FetchDbRDBMSConnectionByRecordID(0);
    if (!target) return;
    CMOXAddEditRDBMSConnectionDlg dialog(this, GetClientDoc(), target, true, false, false);
    dialog.SetDSNList(m_listDSNs);
    if (dialog.exec() != QDialog::Accepted) return;
    // The copy has to be made before the rebuild, which deletes the record that target points to.
    if (!pending) m_pNewServerDBConnection = std::make_unique<CZQDbRDBMSConnection>(*target);
    RebuildRDBMSConnectionList();
}

// A null record makes the dialog start a new connection. Accepting it brings a fresh list from the
// server.
void CMOXServerOptionsDlg::slotAddRDBMSConnection() {
    CMOXAddEditRDBMSConnectionDlg dialog(this, GetClientDoc(), nullptr, false, false, false);
    dialog.SetDSNList(m_listDSNs);
    if (dialog.exec() == QDialog::Accepted) RebuildRDBMSConnectionList();
}

void CMOXServerOptionsDlg::slotEditRDBMSConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    CZQDbRDBMSConnection* selected = GetSelectedRDBMSConnection();
    if (!comms || !selected || selected->GetDBRecordID() == 0) return;
    CZQStringList inUse;
    // The location's name: its data source, service or database name (an
    // SQLite file's too, which the list leaves blank), with "::" and the
    // user name for Oracle.
    CZQString location = selected->m_dataSource;
    // For Oracle one service can serve several users, so the user is part of the name: data source
    // "ORCL" with user "mox" gives "ORCL::mox". Other types use the data source alone.
    if (selected->m_rdbmsType == CZQDbRDBMSConnection::kOracle) {
        location.Append("::");
        location.Append(selected->m_userName);
    }
    comms->GetInUseMainlinesForRDBMSConnection(location, inUse);
    // With at least one mainline in use only the connection limits may be edited; the flag goes on
    // to the dialog as its last argument. Answering No to the question ends without opening it.
    const bool limitsOnly = inUse.GetCount() > 0;
    if (limitsOnly &&
        !VRMessageBoxYesNo(CZQString("The RDBMS connection is still in use by a mainline. All mainlines stored in the "
                                     "RDBMS must be removed before you can edit the connection information.\n\nDo you "
                                     "want to edit the minimum/maximum number of connections?"),
                           this, true, CZQString("Server Options"), QMessageBox::Warning))
        return;
    CMOXAddEditRDBMSConnectionDlg dialog(this, doc, selected, false, false, limitsOnly);
    dialog.SetDSNList(m_listDSNs);
    if (dialog.exec() == QDialog::Accepted) RebuildRDBMSConnectionList();
}

void CMOXServerOptionsDlg::slotDeleteRDBMSConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CZQDbRDBMSConnection* selected = GetSelectedRDBMSConnection();
    if (!comms || !selected || selected->GetDBRecordID() == 0) return;
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected connection?\nThere is no undo "
                                     "available."),
                           this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    const CMOXResult deleted = comms->ResultOf(comms->DeleteRDBMSConnection(selected->GetDBRecordID()));
    MOXShowFailure(
        this,
        CZQString(deleted.status == kCmdStatusRDBMSConnectionInUse ? "" : "Error deleting connection: "),
        deleted);
    // Rebuilt after a failure as well, so the page shows what the server holds. From here on the
    // selected pointer is no longer valid.
    RebuildRDBMSConnectionList();
}

// Sends the pending location for accept(). True means that closing may go on, also when nothing is
// pending or there is no connection; false keeps the dialog open with the change still pending. It
// is the last check in accept(), so no later refusal can follow a change already made.
bool CMOXServerOptionsDlg::AcceptPendingServerDatabase() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!m_pNewServerDBConnection || !comms) return true;
    MOXServerDatabaseAnswer reply;
    CMOXResult changed =
        MOXChangeConvertServerDatabase(*comms, *m_pNewServerDBConnection, false, false, false, reply);
    // A location that failed validation comes back as a successful request with a flag in the
    // reply, so it needs its own test before the general failure below.
    if (changed.Ok() && reply.replied && reply.validationFailed) {
        VRMessageBox(CZQString("The server database location failed validation."), this, QMessageBox::Information,
                     nullptr, CZQString("Server Options"));
        return false;
    }
    if (!changed.Ok() || !reply.replied) {
        // Not sent: told, and the change stays pending with the dialog open.
        if (changed.Ok()) changed.status = CMOXCommsStatus::kNoPayload;
        MOXShowFailure(this, CZQString("Error changing the server database location: "), changed);
        return false;
    }
    VRMessageBox(CZQString("The server database location was successfully changed and will take effect when the "
                           "server is restarted."),
                 this, QMessageBox::Information, nullptr, CZQString("Server Options"));
    // Dropped once the server has accepted it, so that the same change is not sent a second time.
    m_pNewServerDBConnection.reset();
    comms->ServerDisconnect(true);
    return true;
}
