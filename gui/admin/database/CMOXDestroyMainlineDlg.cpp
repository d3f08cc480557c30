/*
 * Lists the removed mainlines a location still holds and destroys the chosen one on the server
 * after a confirmation. Selecting a location asks the server for its mainlines, refills the combo
 * box and enables it together with Destroy only if there are some. The destroy slot reads both
 * choices and, once its question is answered, runs the selection slot again so that the combo box
 * follows the server. The location rows refer to records owned by m_connections, so both must be
 * filled and emptied together. The dialog is never accepted here; Close rejects it, since the work
 * is done at each press of Destroy.
 */
#include "gui/admin/database/CMOXDestroyMainlineDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/MOXRDBMSConnectionRows.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"

namespace {

// Translations are looked up under the form's object name, so renaming the context would lose the
// existing entries and show the English texts.
QString Tr(const char* text) { return QCoreApplication::translate("DestroyMainline", text); }

// Shown in the combo box when a location has nothing to destroy. The destroy slot recognizes this
// case by the disabled combo box, not by this text, so a translation cannot break the test.
const char kNoMainlines[] = "<There are no mainlines at this connection>";

}  // namespace

// The list must exist before the body runs, because InitializeCtrls fills it and makes the first
// query from it.
CMOXDestroyMainlineDlg::CMOXDestroyMainlineDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_DestroyMainlineDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

CMOXDestroyMainlineDlg::~CMOXDestroyMainlineDlg() {
    // The rows point into the list.
    m_treewidgetRDBMSConnections->clear();
}

void CMOXDestroyMainlineDlg::BuildForm() {
    setObjectName(QStringLiteral("DestroyMainline"));
    resize(697, 348);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Destroy mainline branch dialog"));
    setAccessibleDescription(Tr("Use this dialog to destroy a removed mainline branch"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    m_groupLocation = new QGroupBox(Tr("Location"), this);
    auto* grid = new QGridLayout(m_groupLocation);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(m_groupLocation, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(false);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("RDBMS connection list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("RDBMS connection"));
    grid->addWidget(m_treewidgetRDBMSConnections, 0, 0, 1, 3);
    m_labelSelectMainline = new QLabel(Tr("Select a removed mainline to destroy:"), m_groupLocation);
    m_comboMainlineName = new QComboBox(m_groupLocation);
    m_comboMainlineName->setObjectName(QStringLiteral("m_comboMainlineName"));
    // The box takes its width from its contents once, at the first show, so names loaded later for
    // another location do not widen it. The minimum length of 25 characters keeps room even when
    // the first list is empty.
    m_comboMainlineName->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_comboMainlineName->setMinimumContentsLength(25);
    m_comboMainlineName->setAccessibleName(Tr("Select a removed mainline to destroy combo box"));
    m_comboMainlineName->setAccessibleDescription(Tr("The removed mainline to destroy"));
    m_labelSelectMainline->setBuddy(m_comboMainlineName);
    grid->addWidget(m_labelSelectMainline, 1, 0);
    grid->addWidget(m_comboMainlineName, 1, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    column->addWidget(m_groupLocation);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    m_buttonDestroy = new QPushButton(Tr("Destroy"), this);
    m_buttonDestroy->setObjectName(QStringLiteral("m_buttonDestroy"));
    m_buttonDestroy->setAutoDefault(true);
    m_buttonDestroy->setDefault(true);
    m_buttonDestroy->setAccessibleName(Tr("Destroy push button"));
    m_buttonDestroy->setAccessibleDescription(Tr("Destroy the selected removed mainline"));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setAutoDefault(true);
    m_buttonClose->setAccessibleName(Tr("Close push button"));
    m_buttonClose->setAccessibleDescription(Tr("Close the dialog"));
    buttons->addWidget(m_buttonDestroy);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_buttonClose);
    column->addLayout(buttons);
}

// The columns come first, then the rows, then the widths. The selection signal is connected only
// after the fill, so selection changes during the fill do not each query the server; the one
// direct call to the slot sets up the combo box instead.
void CMOXDestroyMainlineDlg::InitializeCtrls() {
    setWindowTitle(Tr("Destroy Mainline Branch"));
    if (g_ppixmapDestroyMainline) setWindowIcon(*g_ppixmapDestroyMainline);
    MOXSetUpRDBMSConnectionColumns(*m_treewidgetRDBMSConnections);
    RebuildRDBMSConnectionList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    slotRDBMSConnectionSelectionChanged();
    SetQtMacSizeFix(m_buttonDestroy);
    SetQtMacSizeFix(m_buttonClose);
    connect(m_treewidgetRDBMSConnections, &QTreeWidget::itemSelectionChanged, this,
            &CMOXDestroyMainlineDlg::slotRDBMSConnectionSelectionChanged);
    connect(m_buttonDestroy, &QPushButton::clicked, this, &CMOXDestroyMainlineDlg::slotDestroySelectedMainline);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

CZQString CMOXDestroyMainlineDlg::GetF1HelpAlias() { return CZQString("DestroyRemovedMainline"); }

void CMOXDestroyMainlineDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

// The record belongs to m_connections, so a pointer kept over a rebuild of the list must not be
// used.
CZQDbRDBMSConnection* CMOXDestroyMainlineDlg::GetSelectedRDBMSConnection() const {
    return MOXSelectedRDBMSConnection(*m_treewidgetRDBMSConnections);
}

// The tree and its owning list are passed together because the rows refer to the list's records;
// filling one without the other would part them.
void CMOXDestroyMainlineDlg::RebuildRDBMSConnectionList() {
    MOXFillRDBMSConnectionRows(GetClientDoc(), *m_treewidgetRDBMSConnections, *m_connections);
}

// Refills the combo box for the selected location and sets the enabled states that the destroy
// slot relies on. It also serves as the refresh after a destroy.
void CMOXDestroyMainlineDlg::slotRDBMSConnectionSelectionChanged() {
    // Cleared before anything can return, so names of the previous location never stay beside a
    // new selection.
    m_comboMainlineName->clear();
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    CMOXClientDoc* doc = GetClientDoc();
    // This return leaves the combo box empty but its enabled state as it was, which is why the
    // destroy slot tests the connection and the name itself.
    if (!connection || !doc || !doc->Comms()) return;
    CZQString location = connection->m_dataSource;
    // For type 3 the data source alone does not name the location, so the user name is added:
    // source "srv1" and user "app" give "srv1::app". For other types "srv1" is sent as it is.
    if (connection->GetConnectionVRDBType() == 3) {
        location.Append("::");
        location.Append(connection->m_userName);
    }
    CZQStringList available;
    const uint8_t status = doc->Comms()->GetAvailableMainlinesForRDBMSConnection(location, available);
    // Decided by the names received, not by the status. A failed call that brought no names
    // therefore shows the placeholder and disables Destroy before the failure is reported.
    const bool any = available.GetCount() > 0;
    if (any) {
        m_comboMainlineName->setMinimumContentsLength(43);
        // The list counts from 1, so the last valid position equals the count. Null entries are
        // skipped.
        for (uint32_t i = 1; i <= available.GetCount(); ++i)
            if (const CZQString* name = available.GetStringAt(i)) AddShownName(*m_comboMainlineName, *name);
    } else {
        m_comboMainlineName->addItem(Tr(kNoMainlines));
    }
    // Disabling the combo box is also the mark that its entry is the placeholder.
    m_comboMainlineName->setEnabled(any);
    m_buttonDestroy->setEnabled(any);
    // Called whatever the status is; the result built from it carries success as well as failure.
    MOXShowFailure(this, CZQString("Failure retrieving list of mainlines: "), doc->Comms()->ResultOf(status));
}

// Checks the choices, asks, destroys and refreshes. The returns before the question leave the
// combo box as it is and put the focus on the control that needs a choice.
void CMOXDestroyMainlineDlg::slotDestroySelectedMainline() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    if (!connection) {
        VRMessageBox(CZQString("You must specify an RDBMS connection."), this, QMessageBox::Warning);
        m_treewidgetRDBMSConnections->setFocus();
        return;
    }
    // Read back as the raw name, the counterpart of AddShownName in the selection slot, so that
    // the server gets the name it listed.
    const CZQString mainline = CurrentRawName(*m_comboMainlineName);
    // The placeholder names no mainline.
    if (mainline.IsEmpty() || !m_comboMainlineName->isEnabled()) {
        VRMessageBox(CZQString("You must specify an removed mainline."), this, QMessageBox::Warning);
        m_comboMainlineName->setFocus();
        return;
    }
    const int answer = VRAskBox(CZQString("Destroying a removed mainline will permanently delete all data in the "
                                          "mainline and you will not be able to recover it.\n\nAre you sure you "
                                          "want to continue?"),
                                this, QMessageBox::Warning, "Yes", "No", nullptr, CZQString(kMOXProductName), 0, 1);
    // Yes is answer 0; any other answer skips the deletion and goes straight to the refresh.
    if (answer == 0) {
        // The deletion names the location by its record ID, while the query for the list names it
        // by its text.
        const uint32_t connectionId = connection->GetDBRecordID();
        CVRProgressDlg progress(this, CZQString("Destroy Mainline Branch"), CZQString("Destroying removed mainline..."),
                                false, nullptr, g_ppixmapDestroyMainline, true);
        progress.setMinimumDuration(2000);
        progress.show();
        const uint8_t status = doc->ClientCache()->DestroyMainline(connectionId, mainline, &progress);
        // A window that was cancelled or is already hidden is reset; otherwise the bar is moved to
        // its end. Either way the status is reported afterwards.
        if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
        else progress.SetValue(progress.Maximum());
        MOXShowFailure(this, CZQString("Error destroying mainline: "), doc->Comms()->ResultOf(status));
    }
    // A destroyed mainline drops out of the new list. When it was the last one, the placeholder
    // appears and Destroy is disabled.
    slotRDBMSConnectionSelectionChanged();
}
