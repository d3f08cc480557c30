/*
 * Gathers the name, comment, location and case choice for a new mainline and checks them when OK
 * is pressed; the creation itself is left to the caller. The constructor first builds the widgets
 * and then fills them. The location rows refer to records owned by m_connections, so tree and list
 * are filled together, and the tree is emptied before the list goes. The getters read the widgets
 * at the time of the call, so a caller can use them after exec() while the dialog object still
 * exists. accept() closes the dialog only when its checks pass; a failed one returns with the
 * entries untouched.
 */
#include "gui/admin/database/CMOXCreateBaseRepositoryDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/admin/database/MOXRDBMSConnectionRows.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"

namespace {

// The translation context is the form's object name, not the class name, so catalogue entries must
// be filed under it. Without an entry Qt returns the English text unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("CreateBaseRepository", text); }

// Length limit given to the name validator. The export dialog has its own constant for the names
// of new mainlines, so a change here needs the same change there.
constexpr int kNameLength = 128;

const char kCaseSensitiveWarning[] =
    "This option should only be enabled if all users access the mainline branch using a Unix- or Linux-based "
    "Tavrin MOX client that supports case-sensitive filenames.\nEnabling this option if users access the mainline "
    "branch using the Windows- or Mac-based Tavrin MOX client may cause problems. This option cannot be reversed "
    "after it is enabled.\n\nAre you sure you want to continue?";

}  // namespace

// m_connections is created in the initializer list and the validator before BuildForm, because
// InitializeCtrls uses both. InitializeCtrls also needs the widgets, so it has to come last.
CMOXCreateBaseRepositoryDlg::CMOXCreateBaseRepositoryDlg(CMOXClientDoc* doc, QWidget* parent, bool mainlineExists)
    : CMOXDialog(doc, kMOXDialogType_CreateBaseRepositoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainlineExists(mainlineExists), m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    m_nameValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, kNameLength);
    // Unescaped, these are six characters: colon, slash, backslash, double quote, question mark
    // and asterisk. The slash matters most, since a mainline's name is the first component of a
    // repository path and a slash would end it early.
    m_nameValidator->SetCustomCharsToRestrict(CZQString(":/\\\"?*"));
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// The child widgets are deleted by the QWidget base, after this class's members. Without the
// clear, the rows would outlive the records they refer to.
CMOXCreateBaseRepositoryDlg::~CMOXCreateBaseRepositoryDlg() { m_treewidgetRDBMSConnections->clear(); }

// Creates and arranges the widgets without loading data. They get the dialog or the group box as
// parent, so Qt deletes them and the member pointers own nothing.
void CMOXCreateBaseRepositoryDlg::BuildForm() {
    setObjectName(QStringLiteral("CreateBaseRepository"));
    resize(560, 370);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Create mainline branch dialog"));
    setAccessibleDescription(Tr("Use this dialog to create a mainline branch"));
    auto* grid = new QGridLayout(this);
    auto* nameLabel = new QLabel(Tr("&Mainline name:"), this);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editMainlineName = new QLineEdit(this);
    m_editMainlineName->setObjectName(QStringLiteral("m_editMainlineName"));
    m_editMainlineName->setAccessibleName(Tr("Mainline name editable text"));
    m_editMainlineName->setAccessibleDescription(Tr("Enter mainline name"));
    nameLabel->setBuddy(m_editMainlineName);
    auto* commentsLabel = new QLabel(Tr("&Comments:"), this);
    commentsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editComments = new QPlainTextEdit(this);
    m_editComments->setObjectName(QStringLiteral("m_editComments"));
    // Tab moves on to the next control instead of entering a tab, which keeps the tab order below
    // usable. A pasted text can still contain tabs.
    m_editComments->setTabChangesFocus(true);
    m_editComments->setAccessibleName(Tr("Comments editable text"));
    m_editComments->setAccessibleDescription(Tr("Enter comments"));
    commentsLabel->setBuddy(m_editComments);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_editMainlineName, 0, 1);
    grid->addWidget(commentsLabel, 1, 0);
    // The box covers rows 1 and 2, while the expanding spacer below fills row 2 under the label,
    // so the label stays near the top of the box.
    grid->addWidget(m_editComments, 1, 1, 2, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_groupLocation = new QGroupBox(Tr("Location"), this);
    auto* inner = new QVBoxLayout(m_groupLocation);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(m_groupLocation, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(false);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("Location list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("Location"));
    inner->addWidget(m_treewidgetRDBMSConnections);
    grid->addWidget(m_groupLocation, 3, 0, 1, 2);
    m_checkCaseSensitive = new QCheckBox(Tr("&Allow case-sensitive file and repository names"), this);
    m_checkCaseSensitive->setAccessibleName(Tr("Allow case-sensitive names check box"));
    m_checkCaseSensitive->setAccessibleDescription(Tr("Allow case-sensitive file and repository names"));
    grid->addWidget(m_checkCaseSensitive, 4, 0, 1, 2);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("Save changes to Create mainline branch"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"),
                                  Tr("Cancel changes to Create mainline branch"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 5, 0, 1, 2);
    // Qt sets the order pair by pair, so the second widget of one call must be the first of the
    // next. A control added in between needs both neighbouring calls changed.
    QWidget::setTabOrder(m_editMainlineName, m_editComments);
    QWidget::setTabOrder(m_editComments, m_treewidgetRDBMSConnections);
    QWidget::setTabOrder(m_treewidgetRDBMSConnections, m_checkCaseSensitive);
    QWidget::setTabOrder(m_checkCaseSensitive, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

// The order counts: the columns are set up before the rows are filled, and the widths are fitted
// only once the rows are there.
void CMOXCreateBaseRepositoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Create Mainline Branch"));
    if (g_ppixmapCreateMainlineBranch) setWindowIcon(*g_ppixmapCreateMainlineBranch);
    m_editMainlineName->setValidator(m_nameValidator);
    MOXSetUpRDBMSConnectionColumns(*m_treewidgetRDBMSConnections);
    RebuildRDBMSConnectionList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    // clicked comes only from the user, unlike toggled, so the setChecked(false) in the slot does
    // not call the slot again.
    connect(m_checkCaseSensitive, &QCheckBox::clicked, this, &CMOXCreateBaseRepositoryDlg::slotCaseSensitiveChanged);
    m_horizontalResizeMode = kResizeSizeHint;
}

void CMOXCreateBaseRepositoryDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

// The record still belongs to m_connections. Fetch it again after a rebuild of the list rather
// than keeping the pointer.
CZQDbRDBMSConnection* CMOXCreateBaseRepositoryDlg::GetSelectedRDBMSConnection() const {
    return MOXSelectedRDBMSConnection(*m_treewidgetRDBMSConnections);
}

void CMOXCreateBaseRepositoryDlg::RebuildRDBMSConnectionList() {
    MOXFillRDBMSConnectionRows(GetClientDoc(), *m_treewidgetRDBMSConnections, *m_connections);
}

// A name of blanks only becomes empty here, which is how accept() comes to refuse it; "  Main "
// gives "Main".
CZQString CMOXCreateBaseRepositoryDlg::GetBaseRepo() const {
    return CZQStringFromQString(m_editMainlineName->text().trimmed());
}

// An empty result has two causes, no selected row or a row without a name. accept() tells them
// apart by testing the selection first.
void CMOXCreateBaseRepositoryDlg::GetRDBMSConnName(CZQString& out) const {
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    out = row ? RawNameOf(row, 0) : CZQString();
}

// After an accepted dialog this is a real record's ID, because accept() refuses to close without a
// selected connection.
uint32_t CMOXCreateBaseRepositoryDlg::GetRDBMSConnectionRecordID() const {
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    return connection ? connection->GetDBRecordID() : 0xFFFFFFFFu;
}

// Only the blank character is cut: "done  " becomes "done" after two rounds, but "done \n" stays
// as it is, because its last character is a line end. An empty text ends the loop at once.
CZQString CMOXCreateBaseRepositoryDlg::GetComments() const {
    // Trailing blanks go, as the comment rule counts them; line ends,
    // tabs and leading blanks stay.
    QString text = m_editComments->toPlainText();
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return CZQStringFromQString(text);
}

bool CMOXCreateBaseRepositoryDlg::GetCaseSensitive() const { return m_checkCaseSensitive->isChecked(); }

// The box has already changed when this runs, so isChecked() gives the new state. Clearing the box
// therefore needs no confirmation.
void CMOXCreateBaseRepositoryDlg::slotCaseSensitiveChanged() {
    if (!m_checkCaseSensitive->isChecked()) return;
    const int answer = VRAskBox(CZQString(kCaseSensitiveWarning), this, QMessageBox::Warning, "Yes", "No", nullptr,
                                CZQString("Create Mainline Branch"), 1, 1);
    // Yes is answer 0. Every other answer takes the tick back, so the box stays ticked only after
    // an explicit Yes.
    if (answer != 0) m_checkCaseSensitive->setChecked(false);
}

// The checks run from the entries themselves to the comment rule and end with the question about a
// second mainline, so the user is asked to confirm only what could otherwise go ahead.
void CMOXCreateBaseRepositoryDlg::accept() {
    if (GetBaseRepo().IsEmpty()) {
        VRMessageBox(CZQString("You must specify a mainline branch name."), this, QMessageBox::Warning);
        return;
    }
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    if (!connection) {
        VRMessageBox(CZQString("You must specify a server location."), this, QMessageBox::Warning);
        return;
    }
    // A location without a source text cannot be named to the server, which
    // would then be asked to create a mainline nowhere.
    CZQString location;
    GetRDBMSConnName(location);
    if (location.IsEmpty()) {
        VRMessageBox(CZQString("The selected location has no connection name the server can use. Choose another "
                               "location."),
                     this, QMessageBox::Warning);
        return;
    }
    // Without a document or a client cache the comment rule cannot be looked up and is passed
    // over. The rule gets the text as typed, not the shortened one from GetComments().
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->ClientCache() &&
        !doc->ClientCache()->VerifyAndReportRequiredComments(m_editComments->toPlainText().toUtf8().constData(), this,
                                                             CZQString(), kCommentForBranchActions))
        return;
    // The flag was set by the caller at construction and is not refreshed while the dialog is
    // open.
    if (m_mainlineExists) {
        CVRMessageBox box(CZQString("A mainline branch already exists.  You cannot search, branch,\npromote, or "
                                    "rebase across mainline branches.\nAre you sure you want to create a new "
                                    "mainline branch?"),
                          this, g_ppixmapCreateMainlineBranch, CVRMessageBox::MBNo, CVRMessageBox::MBYes,
                          CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                          CVRMessageBox::MBNone, 2, CZQString("Create Mainline Branch"));
        // Any result but Yes goes back to the open dialog with the entries kept.
        if (box.exec() != CVRMessageBox::MBYes) return;
    }
    QDialog::accept();
}
