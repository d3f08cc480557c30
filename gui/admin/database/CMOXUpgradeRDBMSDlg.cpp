/*
 * Lists the server's database connections with their mainlines as child rows, and upgrades the
 * selected ones that are in the old format. RebuildRDBMSConnectionList fetches the connections,
 * asks for the format of each and sets the modified flag on the old ones; slotUpdateRDBMSEnables
 * and slotUpgrade go by that flag. After an upgrade run that does not close the dialog, the list
 * is built afresh. Top-level rows hold raw pointers into m_connections, so rows have to be cleared
 * before that list is emptied or destroyed.
 */
#include "gui/admin/database/CMOXUpgradeRDBMSDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("UpgradeRDBMS", text); }

// Gives null for a null row and for a child row, since no pointer is stored on children and an
// empty variant converts to a null pointer. The pointer is not owned by the row.
CZQDbRDBMSConnection* ConnectionOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CZQDbRDBMSConnection*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// BuildForm has to come first, because InitializeCtrls fills and connects the widgets it creates.
// The server is queried from within this constructor, so the dialog appears once the answers are
// in.
CMOXUpgradeRDBMSDlg::CMOXUpgradeRDBMSDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_UpgradeRDBMSDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// Qt deletes the child widgets in the base class destructor, after m_connections is already gone.
// Clearing here keeps rows from outliving the connections they point to.
CMOXUpgradeRDBMSDlg::~CMOXUpgradeRDBMSDlg() {
    // The rows point into the list.
    m_treewidgetRDBMSConnections->clear();
}

void CMOXUpgradeRDBMSDlg::BuildForm() {
    setObjectName(QStringLiteral("UpgradeRDBMS"));
    resize(697, 348);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Upgrade RDBMS mainline dialog"));
    setAccessibleDescription(Tr("Use this dialog to upgrade the mainlines of RDBMS locations"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    m_groupLocation = new QGroupBox(Tr("Location"), this);
    auto* inner = new QVBoxLayout(m_groupLocation);
    inner->setSpacing(6);
    inner->setContentsMargins(11, 11, 11, 11);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(m_groupLocation, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(true);
    // Several connections can be selected and go into one upgrade run.
    m_treewidgetRDBMSConnections->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetRDBMSConnections->setColumnCount(4);
    m_treewidgetRDBMSConnections->setHeaderLabels({Tr("Connection/Mainline"), Tr("Type"), Tr("Username"), Tr("Format")});
    m_treewidgetRDBMSConnections->setSortingEnabled(true);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("RDBMS connection list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("The RDBMS locations and their mainlines"));
    inner->addWidget(m_treewidgetRDBMSConnections);
    m_labelNote = new QLabel(Tr("Upgrading an RDBMS connection will upgrade all mainlines stored in the location."),
                             m_groupLocation);
    m_labelNote->setAccessibleName(Tr("Upgrade note"));
    m_labelNote->setAccessibleDescription(Tr("What an upgrade changes"));
    inner->addWidget(m_labelNote);
    column->addWidget(m_groupLocation, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonUpgrade = new QPushButton(Tr("&Upgrade"), this);
    m_buttonUpgrade->setObjectName(QStringLiteral("m_buttonUpgrade"));
    m_buttonUpgrade->setDefault(true);
    m_buttonUpgrade->setAutoDefault(true);
    m_buttonUpgrade->setToolTip(Tr("Upgrade mainlines in database"));
    m_buttonUpgrade->setAccessibleName(Tr("Upgrade push button"));
    m_buttonUpgrade->setAccessibleDescription(Tr("Upgrade the selected locations"));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAutoDefault(true);
    m_buttonClose->setAccessibleName(Tr("Close push button"));
    m_buttonClose->setAccessibleDescription(Tr("Close the dialog"));
    buttons->addWidget(m_buttonUpgrade);
    buttons->addWidget(m_buttonClose);
    column->addLayout(buttons);
}

void CMOXUpgradeRDBMSDlg::InitializeCtrls() {
    setWindowTitle(Tr("Upgrade RDBMS Mainline"));
    if (g_ppixmapUpgradeMainlineBranch) setWindowIcon(*g_ppixmapUpgradeMainlineBranch);
    RebuildRDBMSConnectionList();
    // Widths are fitted to the contents, so this has to follow the filling of the list.
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    m_treewidgetRDBMSConnections->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // The selection signal is connected further down, so a row preselected during the filling has
    // not updated the button yet. This call sets its first state.
    slotUpdateRDBMSEnables();
    SetQtMacSizeFix(m_buttonUpgrade);
    SetQtMacSizeFix(m_buttonClose);
    SwapQtOkCancelButtonsOnMac(m_buttonUpgrade, m_buttonClose);
    connect(m_treewidgetRDBMSConnections, &QTreeWidget::itemSelectionChanged, this,
            &CMOXUpgradeRDBMSDlg::slotUpdateRDBMSEnables);
    connect(m_buttonUpgrade, &QPushButton::clicked, this, &CMOXUpgradeRDBMSDlg::slotUpgrade);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXUpgradeRDBMSDlg::reject);
}

void CMOXUpgradeRDBMSDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

CZQString CMOXUpgradeRDBMSDlg::GetF1HelpAlias() { return CZQString("Upgrade RDBMS Mainline"); }

// The connection still belongs to m_connections and is deleted by the next
// RebuildRDBMSConnectionList, so don't keep the pointer across an upgrade.
CZQDbRDBMSConnection* CMOXUpgradeRDBMSDlg::GetSelectedRDBMSConnection() const {
    return ConnectionOf(m_treewidgetRDBMSConnections->GetFirstSelectedItem());
}

// Returns 0xFFFFFFFF when no connection is selected; check for it before using the result as a
// record ID.
uint32_t CMOXUpgradeRDBMSDlg::GetRDBMSConnectionRecordID() const {
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    return connection ? connection->GetDBRecordID() : 0xFFFFFFFFu;
}

// Without a selected row the name is set to empty, so an earlier value in it does not survive.
void CMOXUpgradeRDBMSDlg::GetRDBMSConnectionName(CZQString& name) const {
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    name = row ? RawNameOf(row, 0) : CZQString();
}

void CMOXUpgradeRDBMSDlg::RebuildRDBMSConnectionList() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    // Expanded rows are remembered by record ID, because the connection objects are deleted below
    // and fetched anew. If record 7 was open before the refresh, the new row with ID 7 is opened
    // again.
    QSet<uint32_t> expanded;
    for (int i = 0; i < m_treewidgetRDBMSConnections->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_treewidgetRDBMSConnections->topLevelItem(i);
        if (const CZQDbRDBMSConnection* connection = ConnectionOf(row))
            if (row->isExpanded()) expanded.insert(connection->GetDBRecordID());
    }
    // Rows first: they point into the list.
    m_treewidgetRDBMSConnections->clear();
    m_connections->EmptyListAndDeleteContents();
    const uint8_t listed = comms->GetRDBMSConnectionList(*m_connections, nullptr);
    // The message gets parentWidget() as its parent; on the first call this dialog is still under
    // construction. After a failure the code goes on with whatever the list holds.
    if (listed != kCmdStatusOK) {
        // Told, so an empty list is not taken for a server without connections.
        MOXShowFailure(parentWidget(), CZQString("Error getting the RDBMS connections: "),
                       comms->ResultOf(listed));
    }
    // Positions in these lists count from 1, so the loop includes GetCount itself and an empty
    // list runs it zero times.
    for (uint32_t i = 1; i <= m_connections->GetCount(); ++i) {
        CZQDbRDBMSConnection* connection = m_connections->FetchDbRDBMSConnectionAt(i);
        if (!connection) continue;
        CZQStringList inUse, available;
        CZQString serverDatabase, text;
        // One request goes out for each connection, so a refresh takes longer the more connections
        // there are.
        const uint8_t status = comms->GetTavrinDbsForRDBMSConnection(connection->GetConnectionSourceString(true),
                                                                     inUse, available, serverDatabase, text);
        // The old-format status counts as an answer, not as a failure: such a connection shows Old
        // and still lists its mainlines. Any status other than this and OK shows Unknown and
        // leaves the row without children.
        const bool old = status == kCmdStatusOldDatabaseFormat;
        const bool known = status == kCmdStatusOK || old;
        // Sorting is enabled on the tree, so a new row may not stay last. The code below therefore
        // works through the row pointer and not through an index.
        auto* row = new CMOXTreeWidgetItem(
            m_treewidgetRDBMSConnections,
            QStringList{QString(), Tr(connection->GetConnectionTypeString()), ToShownQString(connection->m_userName),
                        old                      ? Tr("Old")
                        : status == kCmdStatusOK ? Tr("Current")
                                                 : Tr("Unknown")});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(connection)));
        SetShownName(row, 0, connection->GetConnectionSourceString(true));
        if (old) {
            // The flag serves as the mark of an old-format connection, not as a sign of an edit.
            connection->SetModified(true);  // needs the upgrade
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            // Without ItemIsSelectable a Current or Unknown connection can be expanded but not
            // picked by the user.
            row->setFlags(Qt::ItemIsEnabled);
        }
        // Child rows carry no connection and cannot be selected, since an upgrade covers a whole
        // connection and not a single mainline.
        auto child = [row](const QString& text) {
            auto* item = new CMOXTreeWidgetItem(row, QStringList(text));
            item->setFlags(Qt::ItemIsEnabled);
        };
        bool holdsMainline = false;
        if (known) {
            if (!serverDatabase.IsEmpty()) child(Tr("<server db>"));
            for (uint32_t n = 1; n <= inUse.GetCount(); ++n) {
                const CZQString* name = inUse.GetStringAt(n);
                if (!name) continue;
                child(ToShownQString(*name));
                // Just the names in use are compared; a removed mainline does not count as held,
                // and an empty m_mainline matches nothing.
                if (!m_mainline.IsEmpty() && name->Compare(m_mainline) == 0) holdsMainline = true;
            }
            for (uint32_t n = 1; n <= available.GetCount(); ++n)
                if (const CZQString* name = available.GetStringAt(n)) child(ToShownQString(*name) + Tr(" (removed)"));
        }
        if (expanded.contains(connection->GetDBRecordID())) row->setExpanded(true);
        // If the dialog was opened for "Main" and an old connection holds "Main", that row starts
        // out selected and open. If the connection is Current, nothing is preselected for it.
        if (holdsMainline && old) {
            row->setSelected(true);
            row->setExpanded(true);
        }
    }
    m_treewidgetRDBMSConnections->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Looking at one selected row is enough, because rows are made selectable in the same branch that
// sets the modified flag. With no selection the button is disabled.
void CMOXUpgradeRDBMSDlg::slotUpdateRDBMSEnables() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetRDBMSConnections->selectedItems();
    const CZQDbRDBMSConnection* last = selected.isEmpty() ? nullptr : ConnectionOf(selected.last());
    m_buttonUpgrade->setEnabled(last && last->IsModified());
}

void CMOXUpgradeRDBMSDlg::slotUpgrade() {
    CZQDbRDBMSConnectionList chosen;
    for (QTreeWidgetItem* row : m_treewidgetRDBMSConnections->selectedItems()) {
        const CZQDbRDBMSConnection* connection = ConnectionOf(row);
        // Clones are handed over, so the chosen list shares no objects with m_connections, which
        // the rebuild below empties.
        if (connection && connection->IsModified()) chosen.AddDbRDBMSConnectionToList(connection->Clone());
    }
    if (chosen.GetCount() == 0) {
        VRMessageBox(CZQString("You must specify an RDBMS connection."), this, QMessageBox::Warning);
        m_treewidgetRDBMSConnections->setFocus();
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    int result = -1;
    {
        // The block ends the progress dialog's life before the list is rebuilt or this dialog
        // closes.
        CMOXConvertServerDbProgressDlg progress(this, doc, nullptr, CZQString(), false, &chosen);
        result = progress.exec();
    }
    // A result of 0 closes this dialog as well, 1 records the upgrade, and other values just
    // refresh the list. If a first run gives 1 and a second gives 0, reject still reports
    // accepted, as m_upgraded stays set.
    if (result == 0) return reject();
    if (result == 1) m_upgraded = true;
    RebuildRDBMSConnectionList();
    // The rows are new, so the button state is worked out again. Once no old connection is left
    // selected, Upgrade is disabled.
    slotUpdateRDBMSEnables();
}

// The base versions are named explicitly; a plain reject() here would call itself without end.
void CMOXUpgradeRDBMSDlg::reject() {
    if (m_upgraded) QDialog::accept();
    else QDialog::reject();
}
