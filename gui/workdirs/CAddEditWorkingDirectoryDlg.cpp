/*
 * Shows one working-directory mapping for editing and sends the new folder and inherit flag to the
 * server. The constructor builds the form and fills it from the caller's mapping, and exec refuses
 * a mapping that lacks what a request needs. On OK, accept writes the fields into the mapping
 * first, because Send builds its request from the mapping and not from the folder field. The final
 * status then decides whether the mapping stays as changed or, in edit mode, is read back from a
 * snapshot.
 */
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/GetBranchForWorkingDirListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Looks the text up under a fixed context instead of the class name that tr() would use, so
// translations must be filed under this context. Without a translation Qt returns the text itself.
QString Tr(const char* text) { return QCoreApplication::translate("AddEditWorkingDirectory", text); }

QPushButton* Button(QWidget* parent, const char* text, const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setMinimumSize(80, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

// The buddy receives the focus when the label's mnemonic is pressed, as with the W of "&Working
// directory:", so the field has to exist before its label.
QLabel* RowLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* Field(QWidget* parent, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(Tr(name));
    edit->setAccessibleDescription(Tr(description));
    return edit;
}

}  // namespace

// The mapping, the mapping list and the branch list are held by reference and must outlive the
// dialog.
CAddEditWorkingDirectoryDlg::CAddEditWorkingDirectoryDlg(QWidget* parent, CMOXClientDoc* doc, eMode mode,
                                                         CMOXWorkingDirListObj& mapping,
                                                         const CMOXWorkingDirList& mappings,
                                                         const CMOXBranchList& branches)
    : CMOXDialog(doc, kMOXDialogType_AddEditWorkingDirectoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mode(mode),
      m_mapping(mapping),
      m_mappings(mappings),
      m_branches(branches) {
    // InitializeCtrls attaches the validator and fills the widgets that BuildForm creates, so this
    // order is fixed. InitializeCtrls is virtual, but called from here it is this class's version
    // that runs, even for a derived dialog.
    m_folderValidator = new CVRLineEditValidator(this, 0, 2048);
    BuildForm();
    InitializeCtrls();
}

CAddEditWorkingDirectoryDlg::~CAddEditWorkingDirectoryDlg() = default;

void CAddEditWorkingDirectoryDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("AddEditWorkingDirectory"));
    resize(560, 158);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Add/Edit WorkingDirectory"));
    setAccessibleName(Tr("Add working directory dialog"));
    setAccessibleDescription(Tr("Use this dialog to add edit working directory"));
    auto* vbox = new QVBoxLayout(this);
    vbox->setObjectName(QStringLiteral("vboxLayout"));
    vbox->setSpacing(6);
    vbox->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_peditBranch = Field(this, "Branch editable text", "Enter the branch");
    m_peditRepo = Field(this, "Repository editable text", "Enter the repository");
    m_peditWorkingDir = Field(this, "Working directory editable text", "Enter the working directory");
    m_labelBranch = RowLabel(this, "Branch:", m_peditBranch);
    m_plabelRepo = RowLabel(this, "Repository:", m_peditRepo);
    m_plabelWorkingDir = RowLabel(this, "&Working directory:", m_peditWorkingDir);
    m_pbuttonBrowse = Button(this, "Br&owse...", "browse push button", "browse");
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_peditBranch, 0, 1);
    grid->addWidget(m_plabelRepo, 1, 0);
    grid->addWidget(m_peditRepo, 1, 1);
    grid->addWidget(m_plabelWorkingDir, 2, 0);
    auto* folderRow = new QHBoxLayout();
    folderRow->setObjectName(QStringLiteral("hboxLayout"));
    folderRow->setSpacing(6);
    folderRow->addWidget(m_peditWorkingDir);
    folderRow->addWidget(m_pbuttonBrowse);
    // The field and its Browse button share one grid cell, which keeps the folder field aligned
    // with the two fields above it.
    grid->addLayout(folderRow, 2, 1);
    vbox->addLayout(grid);
    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("hboxLayout1"));
    bottom->setSpacing(6);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_checkRecursive = new QCheckBox(Tr("&Allow child repositories to inherit this working directory"), this);
    m_checkRecursive->setFocusPolicy(Qt::StrongFocus);
    m_checkRecursive->setAccessibleName(
        Tr("allow child repositories to inherit this working directory check box"));
    m_checkRecursive->setAccessibleDescription(
        Tr("allow child repositories to inherit this working directory"));
    bottom->addWidget(m_checkRecursive);
    bottom->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pbuttonOK = Button(this, "OK", "ok push button", "Save changes to working directory");
    m_pbuttonOK->setDefault(true);
    m_pbuttonOK->setAutoDefault(true);
    m_pbuttonCancel = Button(this, "Cancel", "cancel push button", "Cancel changes to Working Directory");
    m_pbuttonCancel->setAutoDefault(true);
    bottom->addWidget(m_pbuttonOK);
    bottom->addWidget(m_pbuttonCancel);
    vbox->addLayout(bottom);
    // OK goes to the override that validates and sends. Cancel goes straight to QDialog::reject
    // and needs no undo, since the mapping is written in accept only.
    connect(m_pbuttonOK, &QPushButton::clicked, this, &CAddEditWorkingDirectoryDlg::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each pair starts with the widget that ended the previous one; Qt needs the chain set in this
    // order to give one continuous tab sequence.
    QWidget::setTabOrder(m_peditBranch, m_peditRepo);
    QWidget::setTabOrder(m_peditRepo, m_peditWorkingDir);
    QWidget::setTabOrder(m_peditWorkingDir, m_pbuttonBrowse);
    QWidget::setTabOrder(m_pbuttonBrowse, m_checkRecursive);
    QWidget::setTabOrder(m_checkRecursive, m_pbuttonOK);
    QWidget::setTabOrder(m_pbuttonOK, m_pbuttonCancel);
}

void CAddEditWorkingDirectoryDlg::InitializeCtrls() {
    setWindowTitle(m_mode == kEdit ? Tr("Edit Working Directory") : Tr("Add Working Directory"));
    if (g_ppixmapSetWorkingDirectory) setWindowIcon(*g_ppixmapSetWorkingDirectory);
    const QColor background = palette().color(QPalette::Window);
    // Branch and repository identify the mapping and are for display only. Send reads the branch
    // name back from its field, so an editable field here could direct the request to another
    // branch.
    SetQtWidgetReadOnly(m_peditBranch, background, false);
    SetQtWidgetReadOnly(m_peditRepo, background, false);
    SwapQtOkCancelButtonsOnMac(m_pbuttonOK, m_pbuttonCancel);
    for (QPushButton* button : {m_pbuttonOK, m_pbuttonCancel, m_pbuttonBrowse}) SetQtMacSizeFix(button);
    connect(m_pbuttonBrowse, &QPushButton::clicked, this, &CAddEditWorkingDirectoryDlg::slotBrowse);
    // Connected before the fields are filled, so the OK button follows the folder text from the
    // first change on.
    connect(m_peditWorkingDir, &QLineEdit::textChanged, this,
            &CAddEditWorkingDirectoryDlg::slotUpdateButtonEnables);
    m_peditWorkingDir->setValidator(m_folderValidator);
    // A mapping whose branch is not in the list shows "unknown". That text does not reach a
    // request through exec, which refuses such a mapping.
    const CMOXBranch* branch = GetBranchForWorkingDirListObj(&m_branches, &m_mapping);
    m_peditBranch->setText(branch ? ToShownQString(branch->m_name) : Tr("unknown"));
    SetShownField(m_peditRepo, m_mapping.m_repositoryPath);
    SetShownTextField(m_peditWorkingDir, m_mapping.m_localDirectory);
    m_checkRecursive->setChecked(m_mapping.m_recursive != 0);
    // Set explicitly because textChanged is not emitted when an empty field is given an empty
    // text, as for a new mapping without a folder.
    m_pbuttonOK->setEnabled(!m_peditWorkingDir->text().isEmpty());
}

int CAddEditWorkingDirectoryDlg::exec() {
    // The request needs a document, a known branch, a repository and a computer name. 0xFFFFFFFF
    // stands for no branch id. The 0 returned equals QDialog::Rejected, so a caller sees the same
    // result as after Cancel.
    if (!GetClientDoc() || m_mapping.m_branchId == 0xFFFFFFFFu ||
        !GetBranchForWorkingDirListObj(&m_branches, &m_mapping) || m_mapping.m_repositoryPath.IsEmpty() ||
        m_mapping.m_machineName.IsEmpty())
        return 0;
    return CMOXDialog::exec();
}

void CAddEditWorkingDirectoryDlg::slotBrowse() {
    const QString caption = Tr("Working directory:");
    const QString start = m_peditWorkingDir->text();
    // With a document the folder dialog goes through its browse path manager; without one the
    // plain Qt dialog serves. Both start from the folder now in the field.
    const QString chosen =
        GetClientDoc() ? GetClientDoc()->GetBrowsePathMgr().getExistingDirectory(
                             CMOXBrowsePathMgr::kSetWorkingDirectoryBrowse, this, caption, start)
                       : QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
    // An empty result means the user cancelled, and the field keeps its text.
    if (chosen.isEmpty()) return;
    // Qt returns paths with forward slashes; on Windows C:/work/src is shown as C:\work\src.
    m_peditWorkingDir->setText(QDir::toNativeSeparators(chosen));
    m_pbuttonOK->setEnabled(true);
}

void CAddEditWorkingDirectoryDlg::slotUpdateButtonEnables(const QString& text) {
    m_pbuttonOK->setEnabled(!text.isEmpty());
}

// Sends the mapping as it now stands, so accept must have stored the folder and flag in it and
// checked the document. conflictChoice is 0 on the first try; after the question about a folder
// already in use it is 1 to remove the existing setting and 2 to leave it.
uint8_t CAddEditWorkingDirectoryDlg::Send(uint32_t conflictChoice) {
    CMOXClientDoc* doc = GetClientDoc();
    return doc->ClientCache()->SetWorkingDirectory(this, CZQStringFromQString(m_peditBranch->text()),
                                                   m_mapping.m_repositoryPath, m_mapping.m_localDirectory,
                                                   false, m_mapping.m_recursive != 0, true, conflictChoice,
                                                   doc->GetUserOptions().GetAlwaysCreateLocalDir());
}

// Checks the input, sends the mapping, settles a conflict with at most one more request, and
// closes the dialog. Only an empty folder leaves it open; a server refusal closes it as rejected.
void CAddEditWorkingDirectoryDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return reject();
    if (m_peditWorkingDir->text().isEmpty()) {
        VRMessageBox(CZQString("Please specify a working directory."), this, QMessageBox::Warning);
        m_peditWorkingDir->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only adding can clash with an entry for the same branch, repository and computer; editing
    // works on an entry that already exists.
    if (m_mode == kAdd && const_cast<CMOXWorkingDirList&>(m_mappings)
                              .FindMOXWorkingDirListObj(ShownFieldValue(m_peditRepo), true,
                                                        m_mapping.m_branchId, m_mapping.m_machineName)) {
        VRMessageBox(
            CZQString("A working directory already exists for this branch and repository.\nEither edit the "
                      "existing working directory entry or delete it and then add it again."),
            this, QMessageBox::Warning);
        // Branch and repository cannot be changed in this dialog, so the user could not resolve
        // the clash here, and it closes.
        return reject();
    }
    // The snapshot has to be taken before the next two assignments, or a refused edit would be
    // restored to the new values. In add mode the buffer stays empty and is not read.
    CZQReqBuffer backup;
    if (m_mode == kEdit) m_mapping.WriteMembersToReqBuffer(backup);
    m_mapping.m_recursive = m_checkRecursive->isChecked() ? 1 : 0;
    // Left as it showed, the folder keeps its own bytes.
    m_mapping.m_localDirectory = ShownFieldValue(m_peditWorkingDir);
    CMOXComms* comms = doc->Comms();
    CMOXResult result;
    {
        // The inner block ends the wait cursor before a question or failure box appears.
        CVRChangeCursor wait(Qt::WaitCursor);
        result = comms->ResultOf(Send(0));
    }
    uint8_t status = result.status;
    const CZQString title(m_mode == kEdit ? "Edit Working Directory" : "Add Working Directory");
    const CZQString lead(m_mode == kEdit ? "Error updating working directory: "
                                         : "Error adding working directory: ");
    // This status means the folder is already used by another mapping. The server's own text opens
    // the question, followed by the choice to remove that setting.
    if (status == kCmdStatusDataValidationError) {
        CZQString question(result.text);
        question +=
            " A working directory can only be used by one branch and repository at a time. Do you want to "
            "remove the existing setting when assigning the working directory?";
        const int answer = VRAskBox(question, this, QMessageBox::Warning, "&Remove", "&Don't Remove",
                                    "&Cancel", title, 0, 2);
        // The answers count from 0 and the request's choices from 1: Remove is answer 0 and sends
        // 1, Don't Remove is answer 1 and sends 2. Cancel, answer 2, sends nothing, so the status
        // stays an error and the code below rejects.
        if (answer == 0 || answer == 1) {
            result = comms->ResultOf(Send(answer == 0 ? 1 : 2));
            // The second status replaces the first, so the closing code judges the retry and not
            // the conflict.
            status = result.status;
            MOXShowFailure(this, lead, result);
        }
    } else if (status == kCmdStatusCannotEditHiddenFile) {
        VRMessageBox(
            CZQString("An error occurred when trying to create the necessary Tavrin MOX files for the new "
                      "working directory.  Make sure that you have permission to access the specified "
                      "directory, and that the drive is not full.  This may affect your ability to use "
                      "this repository."),
            this, QMessageBox::Warning);
    } else {
        // Status 0 passes through here as well as the remaining failures.
        MOXShowFailure(this, lead, result);
    }
    // A failure to create the metadata files counts as accepted: the user has been told, and the
    // mapping keeps its new values.
    if (status == 0 || status == kCmdStatusCannotEditHiddenFile) return CMOXDialog::accept();
    if (m_mode == kEdit) {
        // Writing left the cursor at the end of the buffer; it must go back to the start before
        // the members are read in the order they were written.
        backup.ResetCursor();
        m_mapping.ReadMembersFromReqBuffer(backup);
    }
    reject();
}
