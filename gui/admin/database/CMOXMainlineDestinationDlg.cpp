/*
 * Lets the user pick an RDBMS connection and moves one mainline there, either as an upgrade or as
 * a conversion, depending on a flag given at construction. Pressing OK has the server test the
 * selected connection first, and nothing else is sent unless that test passes. An upgrade then
 * sends its own requests and settles conflicts before a second dialog follows the work; a
 * conversion only has the destination checked and leaves the rest to that second dialog. The tree
 * rows point into the connection list the dialog owns, so list and rows must live and die
 * together. Most early exits leave the dialog open so another connection can be chosen.
 */
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/admin/database/CMOXMainlineDestinationDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsConversion.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"
#include "gui/admin/database/CMOXTestRDBMSConnectionResultsDlg.h"
#include "gui/admin/database/MOXMainlineConflicts.h"
#include "gui/admin/database/MOXRDBMSConnectionRows.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Looks strings up in the "MainlineDestination" translation context. Qt returns the source text
// when no translation is found, so the text passed in is also the fallback.
QString Tr(const char* text) { return QCoreApplication::translate("MainlineDestination", text); }

const char kNoTables[] =
    "The selected database does not contain any Tavrin MOX tables. The Tavrin MOX Server will create the required "
    "database tables.";
// The upgrade reply's destination check: the location has no tables yet.
constexpr uint32_t kDestinationNoTables = 2;

// OK (true) or Cancel on the no-tables notice.
bool CreateTablesAgreed(QWidget* parent, QPixmap* icon) {
    CVRMessageBox box(CZQString(kNoTables), parent, icon, CVRMessageBox::MBCancel, CVRMessageBox::MBOK,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, 2);
    // Closing the box without pressing OK counts as a refusal, so tables are created only on an
    // explicit yes.
    return box.exec() == CVRMessageBox::MBOK;
}

}  // namespace

// The upgrade flag decides the wording, the icon, the help topic and the path OK takes. The
// older-format and ignore-errors flags matter only together with it: a conversion reads neither to
// any effect.
CMOXMainlineDestinationDlg::CMOXMainlineDestinationDlg(QWidget* parent, CMOXClientDoc* doc,
                                                       const CZQString& mainline, bool upgrade, bool olderFormat,
                                                       bool offerIgnoreErrors)
    : CMOXDialog(doc, kMOXDialogType_MainlineDestinationDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_upgrade(upgrade),
      m_olderFormat(olderFormat),
      m_offerIgnoreErrors(offerIgnoreErrors),
      m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    setModal(true);
    // The form has to exist first, because InitializeCtrls writes to its widgets and fills the
    // tree without checking any pointer.
    BuildForm();
    InitializeCtrls();
}

// Member objects are destroyed before the QWidget base deletes the child widgets. Without the
// clear, the tree would outlive the connection list and its rows would hold dangling pointers in
// between.
CMOXMainlineDestinationDlg::~CMOXMainlineDestinationDlg() {
    // The rows point into the list.
    m_treewidgetRDBMSConnections->clear();
}

void CMOXMainlineDestinationDlg::BuildForm() {
    setObjectName(QStringLiteral("MainlineDestination"));
    resize(590, 307);
    setMinimumHeight(250);
    setAccessibleName(Tr("Mainline destination dialog"));
    setAccessibleDescription(Tr("use this dialog to select mainline destination"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* prompt = new QHBoxLayout();
    m_labelSelectDestination = new QLabel(Tr("Select the destination database for the converted mainline: "), this);
    // The prompt keeps its own width while the name label beside it expands, so spare width goes
    // to the mainline name.
    m_labelSelectDestination->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_labelSelectDestination->setAccessibleName(Tr("Select destination label"));
    m_labelSelectDestination->setAccessibleDescription(Tr("Select the destination database"));
    m_valueMainlineName = new QLabel(this);
    m_valueMainlineName->setObjectName(QStringLiteral("m_valueMainlineName"));
    // Plain text keeps a mainline name containing something like <b> from being rendered as
    // markup.
    m_valueMainlineName->setTextFormat(Qt::PlainText);
    m_valueMainlineName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_valueMainlineName->setAccessibleName(Tr("Mainline name"));
    m_valueMainlineName->setAccessibleDescription(Tr("The mainline to move"));
    prompt->addWidget(m_labelSelectDestination);
    prompt->addWidget(m_valueMainlineName);
    column->addLayout(prompt);
    m_groupDestination = new QGroupBox(Tr("Destination"), this);
    auto* inner = new QVBoxLayout(m_groupDestination);
    inner->setSpacing(6);
    inner->setContentsMargins(11, 11, 11, 11);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(m_groupDestination, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(false);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("RDBMS connection list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("The destination RDBMS connection"));
    m_labelSelectDestination->setBuddy(m_treewidgetRDBMSConnections);
    inner->addWidget(m_treewidgetRDBMSConnections);
    m_checkBoxIgnoreErrors = new QCheckBox(Tr("&Ignore errors during upgrade"), m_groupDestination);
    m_checkBoxIgnoreErrors->setObjectName(QStringLiteral("m_checkBoxIgnoreErrors"));
    m_checkBoxIgnoreErrors->setAccessibleName(Tr("Ignore errors check box"));
    m_checkBoxIgnoreErrors->setAccessibleDescription(Tr("Ignore errors during the upgrade"));
    inner->addWidget(m_checkBoxIgnoreErrors);
    // The stretch of 1 gives the group, and so the connection list, the extra height when the
    // dialog grows.
    column->addWidget(m_groupDestination, 1);
    m_buttonOK = MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("OK push button"),
                              Tr("Move the mainline into the selected database"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("Cancel push button"), Tr("Close the dialog"));
    auto* buttons = MOXButtonRow({m_buttonOK, m_buttonCancel});
    buttons->setSpacing(6);
    column->addLayout(buttons);
    setTabOrder(m_treewidgetRDBMSConnections, m_checkBoxIgnoreErrors);
    setTabOrder(m_checkBoxIgnoreErrors, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXMainlineDestinationDlg::InitializeCtrls() {
    setWindowTitle(Tr("Mainline Destination"));
    QPixmap* icon = m_upgrade ? g_ppixmapUpgradeMainlineBranch : g_ppixmapConvertMainlineBranch;
    // The icon pointers are globals that may be null, in which case the window keeps its default
    // icon.
    if (icon) setWindowIcon(*icon);
    m_labelSelectDestination->setText(m_upgrade ? Tr("Select the destination database for the upgraded mainline: ")
                                                : Tr("Select the destination database for the converted mainline: "));
    m_valueMainlineName->setText(ToShownQString(m_mainline));
    // Both flags are needed. With an offer but no upgrade the box is hidden, disabled and
    // unticked, so it cannot influence a conversion.
    const bool offer = m_upgrade && m_offerIgnoreErrors;
    m_checkBoxIgnoreErrors->setVisible(offer);
    m_checkBoxIgnoreErrors->setEnabled(offer);
    m_checkBoxIgnoreErrors->setChecked(false);
    // The order matters: columns first, then the rows that fill them, then the widths, since
    // sizing to contents measures the rows already present.
    MOXSetUpRDBMSConnectionColumns(*m_treewidgetRDBMSConnections);
    RebuildRDBMSConnectionList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    // Bound to clicked, not toggled, because clicked is not emitted by setChecked. The slot can
    // therefore untick the box itself without being entered again.
    connect(m_checkBoxIgnoreErrors, &QCheckBox::clicked, this, &CMOXMainlineDestinationDlg::slotIgnoreErrors);
}

CZQString CMOXMainlineDestinationDlg::GetF1HelpAlias() {
    return m_upgrade ? CZQString("Upgrade Mainline") : CMOXDialog::GetF1HelpAlias();
}

void CMOXMainlineDestinationDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

CZQDbRDBMSConnection* CMOXMainlineDestinationDlg::GetSelectedRDBMSConnection() const {
    return MOXSelectedRDBMSConnection(*m_treewidgetRDBMSConnections);
}

// Reads the unaltered name of the first selected row's first column, or gives an empty string
// without a selection. The upgrade requests identify the destination by this name, while a
// conversion uses the record id.
void CMOXMainlineDestinationDlg::GetRDBMSConnectionName(CZQString& name) const {
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    name = row ? RawNameOf(row, 0) : CZQString();
}

// 0xFFFFFFFF stands for no selection, so callers must test for it before using the value as an id.
uint32_t CMOXMainlineDestinationDlg::GetRDBMSConnectionRecordID() const {
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    return connection ? connection->GetDBRecordID() : 0xFFFFFFFFu;
}

// Runs while the dialog is still being constructed, so a failure is shown over the parent widget
// rather than over a dialog not yet on screen. The dialog still opens afterwards.
void CMOXMainlineDestinationDlg::RebuildRDBMSConnectionList() {
    CMOXClientDoc* doc = GetClientDoc();
    const uint8_t status = MOXFillRDBMSConnectionRows(doc, *m_treewidgetRDBMSConnections, *m_connections);
    if (status == kCmdStatusOK) return;
    // Told, so an empty list is not taken for a server without connections.
    MOXShowFailure(parentWidget(), CZQString("Error getting the RDBMS connections: "),
                   doc->Comms()->ResultOf(status));
}

void CMOXMainlineDestinationDlg::slotIgnoreErrors() {
    // Only ticking the box asks for confirmation; unticking it returns to the default and needs
    // none.
    if (!m_checkBoxIgnoreErrors->isChecked()) return;
    CVRMessageBox box(CZQString("Selecting this option means that the upgrade process may skip some data and continue "
                                "processing if there are errors during the upgrade. Do not use this option unless you "
                                "have already used the MOX Analyze Utility, and were unable to repair the issues "
                                "causing the errors.\nAre you sure you want to ignore errors during the upgrade?"),
                      this, nullptr, CVRMessageBox::MBNo, CVRMessageBox::MBYes, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, 2);
    // Any answer but Yes, including closing the box, takes the tick back.
    if (box.exec() != CVRMessageBox::MBYes) m_checkBoxIgnoreErrors->setChecked(false);
}

// Replaces the usual closing behaviour of OK. Every return here leaves the dialog open; closing is
// left to the upgrade and conversion paths, which call QDialog::accept by its qualified name to
// avoid starting the whole sequence again.
void CMOXMainlineDestinationDlg::accept() {
    CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    if (!connection) {
        VRMessageBox(CZQString("You must specify an RDBMS connection."), this, QMessageBox::Warning);
        m_treewidgetRDBMSConnections->setFocus();
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Upgrade and Convert use the document and its comms without checking them, so they rely on
    // this test.
    if (!comms) return;
    uint32_t result = 0;
    CZQString text;
    // Two answers come back: the status says whether the request itself worked, and result whether
    // the connection passed. An OK status with a non-zero result therefore opens the results
    // dialog with the server's text instead of a failure box.
    const uint8_t status = comms->TestRDBMSConnection(connection, result, text);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Failure while testing RDBMS connection."), comms->ResultOf(status));
        return;
    }
    if (result != 0) {
        CMOXTestRDBMSConnectionResultsDlg results(this, doc, text);
        results.exec();
        return;
    }
    if (m_upgrade) Upgrade(*connection);
    else Convert(*connection);
}

// Sends the preliminary request for an older format, fetches and resolves conflicts, sends the
// real request, and finally follows its progress. The selected connection must already have passed
// the test in accept.
void CMOXMainlineDestinationDlg::Upgrade(CZQDbRDBMSConnection& connection) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc->Comms();
    const CZQString title("Upgrade Mainline"), label("Mainline upgrade in progress...");
    CVRProgressDlg progress(this, title, label, false, nullptr, g_ppixmapUpgradeMainlineBranch, true);
    progress.m_elideLabel = false;
    // Written to be used again: hiding leaves the value at the maximum of 10, so the reset and the
    // return to 0 are needed before a second request.
    auto showProgress = [&progress] {
        progress.reset();
        progress.setRange(0, 10);
        progress.setValue(0);
        progress.setMinimumDuration(2000);
        progress.show();
    };
    auto hideProgress = [&progress] {
        progress.setValue(10);
        progress.hide();
    };
    showProgress();
    CZQString name;
    GetRDBMSConnectionName(name);
    // The failure of an upgrade request: the server's words when it gave
    // any, and the dialog closes as accepted so the caller refreshes.
    auto failed = [&](const CMOXResult& result) {
        if (!result.text.IsEmpty()) {
            // One box an outage, whatever words the failure came with.
            if (CMOXServerOutage::Instance().ShouldTell(result.status)) {
                CVRMessageBox box(result.text, this, nullptr, CVRMessageBox::MBOK);
                box.exec();
            }
        } else {
            MOXShowStatusFailure(this, CZQString("Error upgrading mainline branch: "), result);
        }
        QDialog::accept();
    };
    uint32_t result = 0;
    // An older format needs this extra request before conflicts are fetched. It has no resolved
    // sets to pass yet, so those are null, and it sends 0 for ignoring errors whatever the check
    // box says.
    if (m_olderFormat) {
        const uint8_t status = comms->UpgradeMainlineBranch(m_mainline.GetSafeStringPtr(), &progress, name, true, 0,
                                                            result, nullptr, nullptr, nullptr, false);
        if (status != kCmdStatusOK) {
            hideProgress();
            return failed(comms->ResultOf(status));
        }
    }
    MOXMainlineConflicts conflicts;
    const uint8_t asked = MOXFetchMainlineConflicts(*doc, m_mainline, conflicts);
    if (asked != kCmdStatusOK) {
        hideProgress();
        MOXShowStatusFailure(this, CZQString("Error upgrading mainline branch: "), CMOXResult::Of(asked));
        return QDialog::reject();
    }
    // Declining to resolve the conflicts ends the dialog as rejected, before the request that
    // carries the resolutions is sent.
    if (!MOXResolveMainlineConflicts(this, *doc, m_mainline, conflicts)) {
        hideProgress();
        return QDialog::reject();
    }
    const uint32_t ignoreErrors = m_checkBoxIgnoreErrors->isChecked() ? 1 : 0;
    // Hides the progress after each request, whatever the status, so that the question or failure
    // box that may follow does not compete with it.
    auto send = [&](bool createTables) {
        const uint8_t status = comms->UpgradeMainlineBranch(
            m_mainline.GetSafeStringPtr(), &progress, name, createTables, ignoreErrors, result,
            conflicts.resolvedFields, conflicts.resolvedStates, conflicts.resolvedWorkflows, false);
        hideProgress();
        return status;
    };
    uint8_t status = send(false);
    // Both values are needed, as an RDBMS failure with another result is an ordinary error. For
    // example, a failure with result 2 asks the user: OK sends the request again with table
    // creation on, while Cancel leaves the dialog open.
    if (status == kCmdStatusRDBMSFailure && result == kDestinationNoTables) {
        if (!CreateTablesAgreed(this, g_ppixmapUpgradeMainlineBranch)) return;
        showProgress();
        // The question is put once only. Whatever this second request returns is judged by the
        // check below, even another no-tables reply.
        status = send(true);
    }
    if (status != kCmdStatusOK) return failed(comms->ResultOf(status));
    CMOXConvertServerDbProgressDlg follow(this, doc, &connection, m_mainline, true, nullptr);
    // 1 is QDialog::Accepted. Any other outcome keeps this dialog open with its selection.
    if (follow.exec() == 1) QDialog::accept();
}

// Connects, has the destination checked, disconnects, and only then opens the progress dialog.
// Unlike a failed upgrade request, a failure here leaves the dialog open.
void CMOXMainlineDestinationDlg::Convert(CZQDbRDBMSConnection& connection) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc->Comms();
    const uint8_t connected = doc->ServerConnect(false);
    if (connected != kCmdStatusOK) {
        // Nothing is handed to the progress dialog for a destination the
        // server has not checked.
        MOXShowFailure(this, CZQString("Mainline conversion error: "), comms->ResultOf(connected));
        return;
    }
    const uint8_t status = MOXConvertMainlineToConnection(*comms, m_mainline, connection.GetDBRecordID(), true);
    bool go = status == kCmdStatusOK;
    // Three outcomes: OK goes ahead, status 1 goes ahead only if the user agrees to new tables,
    // and any other status is reported and leaves go false.
    if (status == 1) {
        go = CreateTablesAgreed(this, g_ppixmapConvertMainlineBranch);
    } else if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Mainline conversion error: "), comms->ResultOf(status));
    }
    // Reached on all three outcomes, so each successful connect is paired with a disconnect, and
    // this happens before the progress dialog starts. The failure text above is fetched while
    // still connected.
    comms->ServerDisconnect(false);
    if (go) RunProgress(connection);
}

// Used for conversions only; it passes false where Upgrade passes true to the same progress
// dialog. Qualified accept closes this dialog without repeating the connection test.
void CMOXMainlineDestinationDlg::RunProgress(CZQDbRDBMSConnection& connection) {
    CMOXConvertServerDbProgressDlg progress(this, GetClientDoc(), &connection, m_mainline, false, nullptr);
    if (progress.exec() == 1) QDialog::accept();
}
