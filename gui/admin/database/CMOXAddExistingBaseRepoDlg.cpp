/*
 * Runs a modal dialog whose type box flips a two-page stack between a connection list with a
 * mainline box and a free path field. The constructor builds the widgets first, then fills and
 * connects them. After that, selecting a connection row asks the server for its mainlines, and the
 * answer decides what the mainline box holds and whether OK can be pressed. accept refuses an
 * incomplete choice and stores nothing, so the getters read the live widgets and work only while
 * the dialog exists. The list's rows refer to records in m_connections, which ties the lifetimes
 * of the two together.
 */
#include "gui/admin/database/CMOXAddExistingBaseRepoDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/MOXRDBMSConnectionRows.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AddExistingBaseRepo", text); }

// Shown in a disabled box only. accept looks at the enabled state and not at this text, so
// translating or rewording it changes no behaviour.
const char kNoMainlines[] = "<There are no mainlines at this connection>";
// These number the type box's entries and the stack's pages alike, because the box's index signal
// is wired straight to the stack. Entries and pages must therefore be added in the same order.
constexpr int kRDBMSIndex = 0;
constexpr int kNonRDBMSIndex = 1;

}  // namespace

// BuildForm has to run before InitializeCtrls, which uses the widgets without null checks. The
// connection list is made in the initializer list because the first fill already writes into it.
CMOXAddExistingBaseRepoDlg::CMOXAddExistingBaseRepoDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_AddExistingBaseRepoDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// Members are destroyed before the child widgets, which go only with the QWidget base. Without the
// clear, the rows would for a while refer to freed records.
CMOXAddExistingBaseRepoDlg::~CMOXAddExistingBaseRepoDlg() {
    // The rows point into the list.
    m_treewidgetRDBMSConnections->clear();
}

// Only creates and lays out widgets. Signals are connected later, in InitializeCtrls, so nothing
// done here can start a server request.
void CMOXAddExistingBaseRepoDlg::BuildForm() {
    setObjectName(QStringLiteral("AddExistingBaseRepo"));
    resize(676, 393);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Add existing mainline branch dialog"));
    setAccessibleDescription(Tr("Use this dialog to add existing manline branches"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* typeRow = new QHBoxLayout();
    auto* typeLabel = new QLabel(Tr("Mainline &Type:"), this);
    m_comboMainlineType = new QComboBox(this);
    m_comboMainlineType->setObjectName(QStringLiteral("m_comboMainlineType"));
    m_comboMainlineType->setAccessibleName(Tr("Mainline type combo box"));
    m_comboMainlineType->setAccessibleDescription(Tr("The kind of mainline to add"));
    typeLabel->setBuddy(m_comboMainlineType);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_comboMainlineType);
    typeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(typeRow, 0, 0);

    m_groupLocation = new QGroupBox(Tr("Location"), this);
    m_groupLocation->setAccessibleName(Tr("Location group box"));
    m_groupLocation->setAccessibleDescription(Tr("Where the mainline is found"));
    auto* groupLayout = new QVBoxLayout(m_groupLocation);
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    m_stackedLocation = new QStackedWidget(m_groupLocation);
    m_stackedLocation->setObjectName(QStringLiteral("m_stackedLocation"));
    groupLayout->addWidget(m_stackedLocation);

    // Page 0: a server database connection and one of its mainlines.
    auto* rdbmsPage = new QWidget(m_stackedLocation);
    auto* rdbmsGrid = new QGridLayout(rdbmsPage);
    rdbmsGrid->setSpacing(6);
    rdbmsGrid->setContentsMargins(0, 0, 0, 0);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(rdbmsPage, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(false);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("RDBMS connection list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("RDBMS connection"));
    rdbmsGrid->addWidget(m_treewidgetRDBMSConnections, 0, 0, 1, 3);
    auto* prompt = new QLabel(Tr("Select the mainline you want to add:"), rdbmsPage);
    prompt->setAccessibleName(Tr("Select the mainline you want to add"));
    rdbmsGrid->addWidget(prompt, 1, 0, 1, 3);
    m_labelSelectMainline = new QLabel(Tr("Name:"), rdbmsPage);
    m_comboMainlineName = new QComboBox(rdbmsPage);
    m_comboMainlineName->setObjectName(QStringLiteral("m_comboMainlineName"));
    m_comboMainlineName->setEditable(false);
    m_comboMainlineName->setAccessibleName(Tr("Mainline name combo box"));
    m_comboMainlineName->setAccessibleDescription(Tr("The mainline to add"));
    m_labelSelectMainline->setBuddy(m_comboMainlineName);
    rdbmsGrid->addWidget(m_labelSelectMainline, 2, 0);
    rdbmsGrid->addWidget(m_comboMainlineName, 2, 1);
    rdbmsGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    // The first page added gets index 0, matching kRDBMSIndex; the location page added further
    // down gets 1, matching kNonRDBMSIndex.
    m_stackedLocation->addWidget(rdbmsPage);

    // Page 1: a non-RDBMS mainline's location on the server.
    auto* locationPage = new QWidget(m_stackedLocation);
    auto* locationColumn = new QVBoxLayout(locationPage);
    locationColumn->setSpacing(6);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    auto* locationLabel = new QLabel(Tr("Mainline branch location on server:"), locationPage);
    m_lineeditLocation = new QLineEdit(locationPage);
    m_lineeditLocation->setObjectName(QStringLiteral("m_lineeditLocation"));
    m_lineeditLocation->setAccessibleName(Tr("Mainline branch location on server"));
    m_lineeditLocation->setAccessibleDescription(Tr("The path of the mainline branch on the server"));
    locationLabel->setBuddy(m_lineeditLocation);
    auto* note = new QLabel(
        Tr("Non-RDBMS mainlines need to be upgraded to RDBMS before they will be available for use."), locationPage);
    note->setWordWrap(true);
    note->setAccessibleName(Tr("Non-RDBMS mainline note"));
    locationColumn->addWidget(locationLabel);
    locationColumn->addWidget(m_lineeditLocation);
    locationColumn->addWidget(note);
    locationColumn->addStretch(1);
    m_stackedLocation->addWidget(locationPage);
    m_stackedLocation->setCurrentIndex(0);
    grid->addWidget(m_groupLocation, 1, 0);

    m_buttonOK = MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("OK push button"), Tr("Add the mainline branch"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("Cancel push button"),
                                  Tr("Close the dialog without adding"));
    auto* buttons = MOXButtonRow({m_buttonOK, m_buttonCancel});
    buttons->setSpacing(6);
    grid->addLayout(buttons, 2, 0);
}

// Fills everything before connecting any signal, so adding the entries and rows does not run the
// slots. The connects must stay last.
void CMOXAddExistingBaseRepoDlg::InitializeCtrls() {
    setWindowTitle(Tr("Add Existing Mainline Branch"));
    if (g_ppixmapAddExistingMainlineBranch) setWindowIcon(*g_ppixmapAddExistingMainlineBranch);
    m_comboMainlineType->addItem(Tr("RDBMS"));
    m_comboMainlineType->addItem(Tr("Non-RDBMS"));
    m_comboMainlineType->setCurrentIndex(kRDBMSIndex);
    MOXSetUpRDBMSConnectionColumns(*m_treewidgetRDBMSConnections);
    RebuildRDBMSConnectionList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    // Called by hand because its signal is not connected yet; it gives OK and the mainline box
    // their first state, which is disabled when no row is selected.
    slotRDBMSConnectionSelectionChanged();
    // Keeps the box about 25 characters wide whatever names it holds, so the layout does not jump
    // when another connection brings longer mainline names.
    m_comboMainlineName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboMainlineName->setMinimumContentsLength(25);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    // The same signal serves two receivers, which Qt calls in the order they were connected: the
    // page changes first, then the slot below settles the OK button for it.
    connect(m_comboMainlineType, QOverload<int>::of(&QComboBox::currentIndexChanged), m_stackedLocation,
            &QStackedWidget::setCurrentIndex);
    connect(m_comboMainlineType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAddExistingBaseRepoDlg::slotMainlineTypeSelectionChanged);
    connect(m_treewidgetRDBMSConnections, &QTreeWidget::itemSelectionChanged, this,
            &CMOXAddExistingBaseRepoDlg::slotRDBMSConnectionSelectionChanged);
}

CZQString CMOXAddExistingBaseRepoDlg::GetF1HelpAlias() { return CZQString("AddExistingMainline"); }

void CMOXAddExistingBaseRepoDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

// The result points into m_connections and is not the caller's to delete. It must not be kept
// beyond a rebuild of the list or the end of the dialog.
CZQDbRDBMSConnection* CMOXAddExistingBaseRepoDlg::GetSelectedRDBMSConnection() const {
    return MOXSelectedRDBMSConnection(*m_treewidgetRDBMSConnections);
}

// Without a document or a connection object the list stays as it is and no message appears.
// Otherwise rows and m_connections are filled in one call, so they keep matching.
void CMOXAddExistingBaseRepoDlg::RebuildRDBMSConnectionList() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const uint8_t status = MOXFillRDBMSConnectionRows(doc, *m_treewidgetRDBMSConnections, *m_connections, true);
    MOXShowFailure(parentWidget(), CZQString("Failure retrieving list of connections: "),
                   doc->Comms()->ResultOf(status));
}

// Empties the mainline box first, so names of the previous connection never remain. Each path
// through the slot then sets both OK and the box, enabled or disabled together.
void CMOXAddExistingBaseRepoDlg::slotRDBMSConnectionSelectionChanged() {
    m_comboMainlineName->clear();
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    CMOXClientDoc* doc = GetClientDoc();
    if (!row || !doc || !doc->Comms()) {
        m_buttonOK->setEnabled(false);
        m_comboMainlineName->setEnabled(false);
        return;
    }
    CZQStringList available;
    const uint8_t status =
        doc->Comms()->GetAvailableMainlinesForRDBMSConnection(RawNameOf(row, 0), available);
    // Goes by the names received and not by the status: a failed request that brought no names
    // shows the placeholder and disables OK, just like a connection without mainlines.
    const bool any = available.GetCount() > 0;
    if (any) {
        // The list counts from 1, so the loop includes GetCount itself: with two names it reads
        // positions 1 and 2. A null entry is skipped.
        for (uint32_t i = 1; i <= available.GetCount(); ++i)
            if (const CZQString* name = available.GetStringAt(i)) AddShownName(*m_comboMainlineName, *name);
    } else {
        m_comboMainlineName->addItem(Tr(kNoMainlines));
    }
    m_buttonOK->setEnabled(any);
    m_comboMainlineName->setEnabled(any);
    // Told last, when the box and the OK button already fit the new selection.
    MOXShowFailure(this, CZQString("Failure retrieving list of mainlines: "), doc->Comms()->ResultOf(status));
}

// A non-RDBMS choice enables OK even with an empty path, which accept checks later. Going back to
// RDBMS asks the server again and refills the box, so a mainline picked earlier is lost and the
// first name becomes current.
void CMOXAddExistingBaseRepoDlg::slotMainlineTypeSelectionChanged() {
    if (m_comboMainlineType->currentIndex() == kNonRDBMSIndex) m_buttonOK->setEnabled(true);
    else slotRDBMSConnectionSelectionChanged();
}

bool CMOXAddExistingBaseRepoDlg::GetIsRDBMSMainline() const {
    return m_comboMainlineType->currentIndex() == kRDBMSIndex;
}

void CMOXAddExistingBaseRepoDlg::GetRDBMSConnName(CZQString& name) const {
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    name = row ? RawNameOf(row, 0) : CZQString();
}

// Surrounding white space goes, so "  /srv/main " yields "/srv/main" and a field of blanks yields
// an empty text, which accept refuses. For an RDBMS choice the box may hold the placeholder;
// accept's enabled check keeps that from being taken as a name.
CZQString CMOXAddExistingBaseRepoDlg::GetMainlineLocation() const {
    if (GetIsRDBMSMainline()) return CurrentRawName(*m_comboMainlineName);
    return CZQStringFromQString(m_lineeditLocation->text().trimmed());
}

// Zero could not stand for "no selection", since record id 0 is the server's own database.
uint32_t CMOXAddExistingBaseRepoDlg::GetRDBMSConnectionRecordID() const {
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    return connection ? connection->GetDBRecordID() : 0xFFFFFFFFu;
}

// Checks the connection before the mainline, because the mainline box depends on it. Each refusal
// returns without reaching the base class, so the dialog stays open with the focus on the control
// to correct.
void CMOXAddExistingBaseRepoDlg::accept() {
    if (GetIsRDBMSMainline()) {
        if (!m_treewidgetRDBMSConnections->GetFirstSelectedItem()) {
            VRMessageBox(CZQString("You must specify an RDBMS connection."), this, QMessageBox::Warning);
            m_treewidgetRDBMSConnections->setFocus();
            return;
        }
        // The placeholder of a connection without mainlines names none.
        if (!m_comboMainlineName->isEnabled() || GetMainlineLocation().IsEmpty()) {
            VRMessageBox(CZQString("You must specify an existing mainline."), this, QMessageBox::Warning);
            m_comboMainlineName->setFocus();
            return;
        }
    } else if (GetMainlineLocation().IsEmpty()) {
        VRMessageBox(CZQString("You must specify a mainline branch location."), this, QMessageBox::Warning);
        m_lineeditLocation->setFocus();
        return;
    }
    CMOXDialog::accept();
}
