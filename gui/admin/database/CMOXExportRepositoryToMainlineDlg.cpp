/*
 * Lets the user pick a source repository and a destination, either a new mainline at a location or
 * a repository on another existing mainline, and runs the export when OK is pressed. The picked
 * branches and repositories live in members; the read-only boxes only show them, and the two
 * SetBranchRepository methods write both. The radio buttons decide which half of the form is
 * enabled, which checks accept() makes and which values GetSrcAndDestInformation hands on. The
 * dialog closes only after a successful export, so a failed one can be corrected and tried again.
 */
#include "gui/admin/database/CMOXExportRepositoryToMainlineDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/MOXRDBMSConnectionRows.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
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
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ExportRepositoryToMainline", text); }

// Length limit of a new mainline's name, the same value the dialog for creating mainlines uses.
constexpr int kNameLength = 128;
// Security command: create mainlines.
constexpr uint32_t kCreateMainline = 5;
// The one status for which accept() has texts of its own, because what exists already depends on
// the kind of destination.
constexpr uint8_t kStatusExists = kCmdStatusRepositoryAlreadyExists;

// The mainline of a repository path: its first component.
CZQString MainlineOf(const CZQString& path) {
    const std::string text = path.GetSafeStringPtr();
    // Leading slashes are skipped. In "/Main/src" the name starts at 1 and the next slash is at 5,
    // so four characters are taken and the result is "Main".
    const size_t start = text.find_first_not_of('/');
    // An empty path, or one made of slashes only, has no first component and gives an empty name.
    if (start == std::string::npos) return CZQString();
    const size_t end = text.find('/', start);
    // Without a further slash the rest of the text is the name, so "Main" gives "Main".
    return CZQString(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
}

// Takes white space off both ends, tabs and line ends included; blanks inside the name stay.
CZQString Trimmed(const CZQString& text) { return CZQStringFromQString(ToQString(text).trimmed()); }

QLabel* RightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// Both repository objects start out empty rather than null, so the rest of the class can read
// their paths before anything has been picked. The right to create mainlines is read before
// InitializeCtrls, which decides from it whether the new mainline half can be used.
CMOXExportRepositoryToMainlineDlg::CMOXExportRepositoryToMainlineDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ExportRepositoryToMainline, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_srcRepo(std::make_unique<CMOXFileListObj>()),
      m_dstRepo(std::make_unique<CMOXFileListObj>()),
      m_connections(std::make_unique<CZQDbRDBMSConnectionList>()) {
    setModal(true);
    if (doc && doc->ClientCache()) {
        const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
        // A missing security object counts as not having the right, so the dialog then offers
        // existing mainlines only.
        m_canCreateMainline = security && security->CanUserDo(kCreateMainline);
    }
    m_nameValidator =
        new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, kNameLength);
    // The slash has to be refused because MainlineOf takes everything up to the first one as the
    // mainline: a name like "a/b" would be read back as "a".
    m_nameValidator->SetCustomCharsToRestrict(CZQString(":/\\\"?*"));
    BuildForm();
    InitializeCtrls();
}

// The rows refer to records in m_connections, which is destroyed before the base class deletes the
// tree, so the rows have to go first.
CMOXExportRepositoryToMainlineDlg::~CMOXExportRepositoryToMainlineDlg() {
    m_treewidgetRDBMSConnections->clear();
}

// Creates the widgets and their layout without loading data. Source, new mainline, existing
// mainline, comments and buttons follow each other in the rows of one grid, and Qt deletes the
// widgets through their parents.
void CMOXExportRepositoryToMainlineDlg::BuildForm() {
    setObjectName(QStringLiteral("ExportRepositoryToMainline"));
    resize(594, 517);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Export Repository to Mainline"));
    setAccessibleDescription(Tr("Use this dialog to export a repository to a different mainline"));
    auto* grid = new QGridLayout(this);

    auto* srcBranchLabel = RightLabel(Tr("Source branch:"), this);
    m_editSrcBranch = new QLineEdit(this);
    m_editSrcBranch->setReadOnly(true);
    m_editSrcBranch->setAccessibleName(Tr("Source branch"));
    m_editSrcBranch->setAccessibleDescription(Tr("The branch the repository is exported from"));
    srcBranchLabel->setBuddy(m_editSrcBranch);
    auto* srcRepoLabel = RightLabel(Tr("Repository:"), this);
    m_editSrcRepo = new QLineEdit(this);
    m_editSrcRepo->setReadOnly(true);
    m_editSrcRepo->setAccessibleName(Tr("Source repository"));
    m_editSrcRepo->setAccessibleDescription(Tr("The repository to export"));
    srcRepoLabel->setBuddy(m_editSrcRepo);
    m_buttonSrcBrowse = new QPushButton(Tr("Browse..."), this);
    m_buttonSrcBrowse->setMaximumSize(75, 23);
    m_buttonSrcBrowse->setAccessibleName(Tr("Browse source push button"));
    m_buttonSrcBrowse->setAccessibleDescription(Tr("Choose the source branch and repository"));
    grid->addWidget(srcBranchLabel, 0, 0);
    grid->addWidget(m_editSrcBranch, 0, 1);
    grid->addWidget(srcRepoLabel, 1, 0);
    grid->addWidget(m_editSrcRepo, 1, 1);
    grid->addWidget(m_buttonSrcBrowse, 1, 2);

    m_rbtnNewMainline = new QRadioButton(Tr("Export repository to new mainline"), this);
    // Both radio buttons are direct children of the dialog, and that shared parent is what makes
    // Qt treat them as exclusive. Moving one into its group box would let both be checked at once.
    m_rbtnNewMainline->setChecked(true);
    m_rbtnNewMainline->setAccessibleName(Tr("Export to new mainline radio button"));
    m_rbtnNewMainline->setAccessibleDescription(Tr("Export repository to new mainline"));
    grid->addWidget(m_rbtnNewMainline, 2, 0, 1, 3);
    gbNewMainline = new QGroupBox(Tr("New Mainline"), this);
    auto* newGrid = new QGridLayout(gbNewMainline);
    auto* nameLabel = RightLabel(Tr("&Mainline name:"), gbNewMainline);
    m_editMainlineName = new QLineEdit(gbNewMainline);
    m_editMainlineName->setObjectName(QStringLiteral("m_editMainlineName"));
    m_editMainlineName->setAccessibleName(Tr("Mainline name editable text"));
    m_editMainlineName->setAccessibleDescription(Tr("Enter the new mainline name"));
    nameLabel->setBuddy(m_editMainlineName);
    auto* locationLabel = new QLabel(Tr("Location:"), gbNewMainline);
    m_treewidgetRDBMSConnections = new CMOXTreeWidget(gbNewMainline, false);
    m_treewidgetRDBMSConnections->setObjectName(QStringLiteral("m_treewidgetRDBMSConnections"));
    m_treewidgetRDBMSConnections->setRootIsDecorated(false);
    m_treewidgetRDBMSConnections->setAccessibleName(Tr("Location list"));
    m_treewidgetRDBMSConnections->setAccessibleDescription(Tr("The server location of the new mainline"));
    locationLabel->setBuddy(m_treewidgetRDBMSConnections);
    newGrid->addWidget(nameLabel, 0, 0);
    newGrid->addWidget(m_editMainlineName, 0, 1);
    newGrid->addWidget(locationLabel, 1, 0, 1, 2);
    newGrid->addWidget(m_treewidgetRDBMSConnections, 2, 0, 1, 2);
    grid->addWidget(gbNewMainline, 3, 0, 1, 3);

    m_rbtnExistingMainline = new QRadioButton(Tr("Export repository to existing mainline"), this);
    m_rbtnExistingMainline->setAccessibleName(Tr("Export to existing mainline radio button"));
    m_rbtnExistingMainline->setAccessibleDescription(Tr("Export repository to existing mainline"));
    grid->addWidget(m_rbtnExistingMainline, 4, 0, 1, 3);
    gbExistingMainline = new QGroupBox(Tr("Existing Mainline"), this);
    // Matches the radio button checked above; slotOptionToggled sets it again once the rights are
    // known.
    gbExistingMainline->setEnabled(false);
    auto* existingGrid = new QGridLayout(gbExistingMainline);
    auto* dstBranchLabel = new QLabel(Tr("Branch: "), gbExistingMainline);
    m_editDstBranch = new QLineEdit(gbExistingMainline);
    m_editDstBranch->setReadOnly(true);
    m_editDstBranch->setAccessibleName(Tr("Destination branch"));
    m_editDstBranch->setAccessibleDescription(Tr("The branch the repository is exported to"));
    dstBranchLabel->setBuddy(m_editDstBranch);
    auto* dstRepoLabel = new QLabel(Tr("Repository: "), gbExistingMainline);
    m_editDstRepo = new QLineEdit(gbExistingMainline);
    m_editDstRepo->setReadOnly(true);
    m_editDstRepo->setAccessibleName(Tr("Destination repository"));
    m_editDstRepo->setAccessibleDescription(Tr("The repository the repository is exported into"));
    dstRepoLabel->setBuddy(m_editDstRepo);
    m_buttonDstBrowse = new QPushButton(Tr("Browse..."), gbExistingMainline);
    m_buttonDstBrowse->setAccessibleName(Tr("Browse destination push button"));
    m_buttonDstBrowse->setAccessibleDescription(Tr("Choose the destination branch and repository"));
    existingGrid->addWidget(dstBranchLabel, 0, 0);
    existingGrid->addWidget(m_editDstBranch, 0, 1);
    existingGrid->addWidget(dstRepoLabel, 1, 0);
    existingGrid->addWidget(m_editDstRepo, 1, 1);
    existingGrid->addWidget(m_buttonDstBrowse, 1, 2);
    grid->addWidget(gbExistingMainline, 5, 0, 1, 3);

    auto* commentsLabel = RightLabel(Tr("&Comments:"), this);
    m_editComments = new QPlainTextEdit(this);
    m_editComments->setObjectName(QStringLiteral("m_editComments"));
    m_editComments->setTabChangesFocus(true);
    m_editComments->setAccessibleName(Tr("Comments editable text"));
    m_editComments->setAccessibleDescription(Tr("Enter comments"));
    commentsLabel->setBuddy(m_editComments);
    grid->addWidget(commentsLabel, 6, 0, Qt::AlignTop);
    grid->addWidget(m_editComments, 6, 1, 1, 2);
    // This is the only row with a stretch factor, so extra height goes to the comments when the
    // dialog grows.
    grid->setRowStretch(6, 1);

    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("Export the repository"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"), Tr("Close without exporting"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 7, 0, 1, 3);

    // Each call continues from the widget that ended the one before. A break in this chain would
    // leave the controls after it in an unintended order.
    QWidget::setTabOrder(m_editSrcBranch, m_editSrcRepo);
    QWidget::setTabOrder(m_editSrcRepo, m_buttonSrcBrowse);
    QWidget::setTabOrder(m_buttonSrcBrowse, m_rbtnNewMainline);
    QWidget::setTabOrder(m_rbtnNewMainline, m_editMainlineName);
    QWidget::setTabOrder(m_editMainlineName, m_treewidgetRDBMSConnections);
    QWidget::setTabOrder(m_treewidgetRDBMSConnections, m_rbtnExistingMainline);
    QWidget::setTabOrder(m_rbtnExistingMainline, m_editDstBranch);
    QWidget::setTabOrder(m_editDstBranch, m_editDstRepo);
    QWidget::setTabOrder(m_editDstRepo, m_buttonDstBrowse);
    QWidget::setTabOrder(m_buttonDstBrowse, m_editComments);
    QWidget::setTabOrder(m_editComments, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

// Fills the form and connects it. The signals are connected after the start state is settled, so
// setting the radio buttons here runs no slot.
void CMOXExportRepositoryToMainlineDlg::InitializeCtrls() {
    setWindowTitle(Tr("Export Repository to Mainline"));
    if (g_ppixmapExportRepositoryToMainline) setWindowIcon(*g_ppixmapExportRepositoryToMainline);
    // The four boxes that only show a picked value get the window's own background colour, which
    // sets them apart from the fields the user can type in.
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* box : {m_editSrcBranch, m_editSrcRepo, m_editDstBranch, m_editDstRepo})
        SetQtWidgetReadOnly(box, background, true);
    m_editMainlineName->setValidator(m_nameValidator);
    MOXSetUpRDBMSConnectionColumns(*m_treewidgetRDBMSConnections);
    // The locations are needed only for a new mainline, so they are not loaded for a user without
    // the right to create one.
    if (m_canCreateMainline) {
        RebuildRDBMSConnectionList();
        VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetRDBMSConnections, -1);
    } else {
        // Checked first on purpose: Qt does not let the checked button of an exclusive pair be
        // unchecked directly, so the other button loses its mark only because this one takes it.
        // Both are then disabled, which fixes the choice.
        m_rbtnExistingMainline->setChecked(true);
        m_rbtnNewMainline->setChecked(false);
        m_rbtnNewMainline->setEnabled(false);
        m_rbtnExistingMainline->setEnabled(false);
    }
    // Called by hand because no signal is connected yet; it brings the group boxes in line with
    // whichever button the code above left checked.
    slotOptionToggled();
    for (QPushButton* button : {m_buttonSrcBrowse, m_buttonDstBrowse}) SetQtMacSizeFix(button);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    // One click changes both buttons and so runs the slot twice. That does no harm, as the slot
    // reads only the current state.
    connect(m_rbtnNewMainline, &QRadioButton::toggled, this,
            &CMOXExportRepositoryToMainlineDlg::slotOptionToggled);
    connect(m_rbtnExistingMainline, &QRadioButton::toggled, this,
            &CMOXExportRepositoryToMainlineDlg::slotOptionToggled);
    connect(m_buttonSrcBrowse, &QPushButton::clicked, this,
            &CMOXExportRepositoryToMainlineDlg::slotBrowseSrc);
    connect(m_buttonDstBrowse, &QPushButton::clicked, this,
            &CMOXExportRepositoryToMainlineDlg::slotBrowseDst);
    m_horizontalResizeMode = kResizeSizeHint;
}

void CMOXExportRepositoryToMainlineDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

// Works out the enabled states from the buttons rather than from the signal that arrived, so it
// can be called at any time and repeated without effect.
void CMOXExportRepositoryToMainlineDlg::slotOptionToggled() {
    const bool existing = m_rbtnExistingMainline->isChecked();
    gbExistingMainline->setEnabled(existing);
    m_editDstBranch->setEnabled(existing);
    m_editDstRepo->setEnabled(existing);
    gbNewMainline->setEnabled(m_rbtnNewMainline->isChecked());
}

// Tree and owning list are filled in one call because the rows refer to the list's records.
// Pointers taken from an earlier selection should be fetched again afterwards.
void CMOXExportRepositoryToMainlineDlg::RebuildRDBMSConnectionList() {
    MOXFillRDBMSConnectionRows(GetClientDoc(), *m_treewidgetRDBMSConnections, *m_connections);
}

// Null without a selection, which is also the case when the locations were not loaded. The record
// stays the property of m_connections.
CZQDbRDBMSConnection* CMOXExportRepositoryToMainlineDlg::GetSelectedRDBMSConnection() const {
    return MOXSelectedRDBMSConnection(*m_treewidgetRDBMSConnections);
}

// The value for no selection is the same one GetSrcAndDestInformation uses for an existing
// mainline, so it must never be taken for a record's ID.
uint32_t CMOXExportRepositoryToMainlineDlg::GetRDBMSConnectionRecordID() const {
    const CZQDbRDBMSConnection* connection = GetSelectedRDBMSConnection();
    return connection ? connection->GetDBRecordID() : 0xFFFFFFFFu;
}

CZQString CMOXExportRepositoryToMainlineDlg::GetRDBMSConnName() const {
    const QTreeWidgetItem* row = m_treewidgetRDBMSConnections->GetFirstSelectedItem();
    return row ? RawNameOf(row, 0) : CZQString();
}

// Removes every kind of trailing white space, unlike the dialog for creating mainlines, which cuts
// blanks only: "done \n" becomes "done" here. The test for an empty text must come first, because
// back() may not be called on an empty string.
CZQString CMOXExportRepositoryToMainlineDlg::GetComments() const {
    QString text = m_editComments->toPlainText();
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return CZQStringFromQString(text);
}

// A name of blanks only becomes empty, which accept() refuses.
CZQString CMOXExportRepositoryToMainlineDlg::GetNewMainlineName() const {
    return CZQStringFromQString(m_editMainlineName->text().trimmed());
}

bool CMOXExportRepositoryToMainlineDlg::IsExportToNewMainline() const {
    return m_rbtnNewMainline->isChecked();
}

// Stores the source and shows it. The repository is cloned, so the caller keeps its own object and
// may delete it afterwards.
void CMOXExportRepositoryToMainlineDlg::SetBranchRepositorySrc(const CZQString& branch,
                                                               const CMOXFileListObj* repository) {
    m_srcBranch = branch;
    // Null is replaced by an empty object, so readers of m_srcRepo need no null test. The clone is
    // made before reset() deletes the old object, so even the current repository could be passed
    // in.
    m_srcRepo.reset(repository ? repository->Clone() : new CMOXFileListObj());
    m_editSrcBranch->setText(ToShownQString(m_srcBranch));
    m_editSrcRepo->setText(ToShownQString(m_srcRepo->m_repositoryPath));
}

// The counterpart for the existing destination, with the same rules. The boxes get the form meant
// for display, while the members keep the raw names that go to the server.
void CMOXExportRepositoryToMainlineDlg::SetBranchRepositoryDst(const CZQString& branch,
                                                               const CMOXFileListObj* repository) {
    m_dstBranch = branch;
    m_dstRepo.reset(repository ? repository->Clone() : new CMOXFileListObj());
    m_editDstBranch->setText(ToShownQString(m_dstBranch));
    m_editDstRepo->setText(ToShownQString(m_dstRepo->m_repositoryPath));
}

// Translates the form into the arguments of the export. The destination is a mainline name in one
// case and a branch name in the other; the connection ID tells which.
void CMOXExportRepositoryToMainlineDlg::GetSrcAndDestInformation(
    CZQString& sourceBranch, CZQString& sourceRepository, CZQString& destination,
    CZQString& destinationRepository, CZQString& comments, uint32_t& connectionId) const {
    sourceBranch = m_srcBranch;
    sourceRepository = m_srcRepo->m_repositoryPath;
    if (IsExportToNewMainline()) {
        destination = GetNewMainlineName();
        destinationRepository = CZQString();
        // A new mainline has no repository to export into, only a location. With the name "Tools"
        // and the record 7 selected, the result is "Tools", an empty repository and 7.
        connectionId = GetRDBMSConnectionRecordID();
    } else {
        destination = m_dstBranch;
        destinationRepository = m_dstRepo->m_repositoryPath;
        // No location applies to an existing mainline. accept() later uses this value to choose
        // the text for a name that exists already.
        connectionId = 0xFFFFFFFFu;
    }
    comments = GetComments();
}

// Runs the picker for either side. The two results are written only when it is accepted, so after
// a cancel the callers return and keep their earlier choice.
bool CMOXExportRepositoryToMainlineDlg::Browse(const CZQString& mainlineFilter, bool hideMainline,
                                               const CZQString& branch, const CZQString& repositoryPath,
                                               CZQString& chosenBranch,
                                               std::unique_ptr<CMOXFileListObj>& chosenRepository) {
    CMOXBranchRepoBrowser picker(this, GetClientDoc(), false, false, false, mainlineFilter, hideMainline);
    // An earlier choice is selected again. The mainline is taken from the repository path because
    // the branch name alone is all that is stored beside it.
    if (!branch.IsEmpty()) picker.SetCurrentBranch(branch, MainlineOf(repositoryPath));
    if (!repositoryPath.IsEmpty()) picker.SetCurrentRepository(repositoryPath);
    if (picker.exec() != QDialog::Accepted) return false;
    chosenBranch = picker.GetLastSelectedBranchName();
    // The unique_ptr takes over the picked object, and the caller's local variable frees it after
    // the setter has made its clone.
    chosenRepository.reset(picker.GetLastSelectedRepo());
    return true;
}

// The destination is not looked at again when the source changes. A source moved onto the
// destination's mainline is caught by CheckExistingDestination at OK.
void CMOXExportRepositoryToMainlineDlg::slotBrowseSrc() {
    if (!GetClientDoc()) return;
    CZQString branch;
    std::unique_ptr<CMOXFileListObj> repository;
    if (!Browse(CZQString(), false, m_srcBranch, m_srcRepo->m_repositoryPath, branch, repository)) return;
    SetBranchRepositorySrc(branch, repository.get());
}

// The source's mainline is passed as the one to hide. If no source has been picked yet, its path
// is empty and there is no mainline to name.
void CMOXExportRepositoryToMainlineDlg::slotBrowseDst() {
    if (!GetClientDoc()) return;
    CZQString branch;
    std::unique_ptr<CMOXFileListObj> repository;
    // Only branches of the other mainlines can be picked.
    if (!Browse(MainlineOf(m_srcRepo->m_repositoryPath), true, m_dstBranch, m_dstRepo->m_repositoryPath,
                branch, repository))
        return;
    SetBranchRepositoryDst(branch, repository.get());
}

// Returns true when the export may go on; on false the user has already been told why or has
// declined. The local checks come before the two server calls, and the question comes last.
bool CMOXExportRepositoryToMainlineDlg::CheckExistingDestination() {
    // Trimmed in the member itself, so the check below and the later export use the same name.
    m_dstBranch = Trimmed(m_dstBranch);
    const CZQString& destination = m_dstRepo->m_repositoryPath;
    if (destination.IsEmpty() || m_dstBranch.IsEmpty()) {
        VRMessageBox(CZQString("You must select a destination branch and repository."), this,
                     QMessageBox::Warning);
        return false;
    }
    const CZQString sourceMainline = MainlineOf(m_srcRepo->m_repositoryPath);
    const CZQString destinationMainline = MainlineOf(destination);
    // Only the first components count: "Main/src" and "Main/lib" both give "Main" and are refused.
    // The picker hides the source's mainline, but the source may have been changed since the
    // destination was picked.
    if (sourceMainline.Compare(destinationMainline) == 0) {
        VRMessageBox(CZQString("Destination branch cannot be on the same mainline as the source branch."),
                     this, QMessageBox::Warning);
        return false;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Without a connection the properties cannot be compared. accept() makes its own test for the
    // connection and returns before any export.
    if (!comms) return true;
    CMOXBranch* dst = nullptr;
    CMOXBranch* src = nullptr;
    uint32_t security = 0;
    // The destination is asked first, and the source only if that succeeded, so the status always
    // belongs to the last call made.
    uint8_t status = comms->GetBranchProperties(destinationMainline, m_dstBranch, dst, security, false);
    if (status == kCmdStatusOK)
        status = comms->GetBranchProperties(sourceMainline, m_srcBranch, src, security, false);
    // Both objects are taken over before the first return that follows, so each path frees them. A
    // pointer still null is fine.
    std::unique_ptr<CMOXBranch> ownedDst(dst), ownedSrc(src);
    // A success status without an object counts as a failure too. It is reported as kNoPayload,
    // because the result of a success would not describe an error.
    if (status != kCmdStatusOK || !dst || !src) {
        MOXShowFailure(
            this, CZQString("Error retrieving branch information."),
            comms->ResultOf(status == kCmdStatusOK ? static_cast<uint8_t>(CMOXCommsStatus::kNoPayload)
                                                   : status));
        return false;
    }
    // The two flags give four cases: equal ones pass, a case-sensitive source is refused by a
    // destination that is not, and the reverse needs the user's consent.
    const bool srcCase = (src->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
    const bool dstCase = (dst->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
    // Two source files whose names differ only in case could not be kept apart in such a mainline,
    // so there is no way to go on.
    if (srcCase && !dstCase) {
        VRMessageBox(
            CZQString("Cannot export repository to destination mainline. Case-sensitive filenames are not "
                      "allowed for the mainline."),
            this, QMessageBox::Warning);
        return false;
    }
    // The answer is the result of the whole check: Yes lets the export start, No returns to the
    // dialog.
    if (dstCase && !srcCase)
        return VRMessageBoxYesNo(
            CZQString("The destination mainline allows case-sensitive filenames. Files added to "
                      "this mainline will be case sensitive, which cannot be changed after the "
                      "import. Do you want to continue?"),
            this, true, CZQString(kMOXProductName), QMessageBox::Warning);
    return true;
}

// Checks the form, applies the comment rule, runs the export and closes only on success.
void CMOXExportRepositoryToMainlineDlg::accept() {
    // A failed check leaves this false instead of returning, so the comment rule further down is
    // still applied and one press of OK can report both problems.
    bool exportOn = false;
    // Trimmed before the test, so a source branch made of blanks only counts as not chosen.
    m_srcBranch = Trimmed(m_srcBranch);
    CZQString commentMainline;
    if (m_srcRepo->m_repositoryPath.IsEmpty() || m_srcBranch.IsEmpty()) {
        VRMessageBox(CZQString("You must select a source branch and repository."), this,
                     QMessageBox::Warning);
    } else if (IsExportToNewMainline()) {
        if (GetNewMainlineName().IsEmpty())
            VRMessageBox(CZQString("You must specify a mainline name."), this, QMessageBox::Warning);
        else if (!GetSelectedRDBMSConnection())
            VRMessageBox(CZQString("You must specify a server location."), this, QMessageBox::Warning);
        else
            exportOn = true;
    } else {
        // The mainline for the comment rule is set even if the check failed, as long as a
        // destination has been picked. For a new mainline it stays empty, because there is no
        // existing one to name.
        exportOn = CheckExistingDestination();
        if (!m_dstRepo->m_repositoryPath.IsEmpty() && !m_dstBranch.IsEmpty())
            commentMainline = MainlineOf(m_dstRepo->m_repositoryPath);
    }
    CMOXClientDoc* doc = GetClientDoc();
    // The rule is judged on the text as typed, not on the trimmed one that is exported. Without a
    // document or cache this step is passed over.
    if (doc && doc->ClientCache() &&
        !doc->ClientCache()->VerifyAndReportRequiredComments(
            m_editComments->toPlainText().toUtf8().constData(), this, commentMainline,
            kCommentForBranchActions))
        return;
    if (!exportOn) return;
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CZQString sourceBranch, sourceRepository, destination, destinationRepository, comments;
    uint32_t connectionId = 0xFFFFFFFFu;
    // Read after all checks, so the trimmed branch names are the ones handed on.
    GetSrcAndDestInformation(sourceBranch, sourceRepository, destination, destinationRepository, comments,
                             connectionId);
    uint8_t status;
    {
        // The inner block ends the life of the progress window before the status is looked at, so
        // it is gone when the dialog closes or a failure is shown.
        CVRProgressDlg progress(this, CZQString("Exporting repository to mainline..."),
                                CZQString("Exporting repository to mainline..."), false, nullptr,
                                g_ppixmapExportRepositoryToMainline, true);
        progress.m_elideLabel = false;
        // The status is known only when this call returns; the progress window is passed along for
        // the time in between.
        status = doc->ClientCache()->ExportRepositoryToMainline(destination, destinationRepository,
                                                                sourceBranch, sourceRepository, comments,
                                                                connectionId, &progress);
        // A cancelled or hidden window is reset, any other is run to its end. Whether the export
        // counts as done is decided by the status alone, not by a cancel.
        if (progress.WasCancelled() || !progress.IsVisible())
            progress.reset();
        else
            progress.SetValue(progress.Maximum());
    }
    if (status == kCmdStatusOK) {
        QDialog::accept();
        return;
    }
    CMOXResult result = comms->ResultOf(status);
    // A reference into the result, so the replacements below change the text MOXShowFailure gets.
    CZQString& error = result.text;
    // Without a text of the server's the connection holds the status's
    // general text, which does not say what exists.
    CZQString general;
    MOXGetShownErrorTextForCmdStatus(status, general);
    // Clearing the general text lets the more exact wording below take its place. A text of the
    // server's own differs from it and is shown unchanged.
    if (error == general) error = CZQString();
    // The connection ID tells the kinds apart: 7 means a new mainline at that location, so the
    // mainline exists; 0xFFFFFFFF means an existing mainline, so it is the repository that exists.
    // Other statuses get the general text back.
    if (error.IsEmpty() && status == kStatusExists)
        error = connectionId != 0xFFFFFFFFu
                    ? "Mainline branch already exists."
                    : "A repository with the same name already exists in the destination repository.";
    else if (error.IsEmpty())
        error = general;
    // The dialog stays open after this with all choices kept, so the user can change the name or
    // destination and press OK again.
    MOXShowFailure(this, CZQString("Error exporting repository to mainline: "), result);
}
