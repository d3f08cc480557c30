/*
 * Builds the working directory form and turns its OK button into requests to the client cache. The
 * inherit box rules the rest: its slot enables or disables the folder field, the Browse button and
 * the child box, and fills in their values. accept() either removes the mapping, when the field of
 * an existing one was cleared, or makes the typed path full and hands it to SetDirectory, which
 * sends it and may ask and send again. After a successful set, m_workingDir takes the new path and
 * the files can be fetched under the same connection. The outcome goes through Report, which
 * decides whether the form closes or stays open.
 */
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"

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

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/run/MOXDesktopCreateRepository.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

namespace {

// The fixed context is needed because these helpers are free functions, without the tr() of a
// QObject class; a text looked up under another context would stay untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("SetWorkingDirectory", text); }

// Report puts this before a failure's text. accept() spells the same words out in its own two
// messages, so a change here has to be made there too.
const char kErrorPrefix[] = "Error setting working directory: ";

// An ampersand in text marks the shortcut key; name and description are for screen readers and
// carry none. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* text, const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setMinimumSize(80, 25);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QLineEdit* Field(QWidget* parent, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(Tr(name));
    edit->setAccessibleDescription(Tr(description));
    return edit;
}

// The buddy is what the label's shortcut moves to, so the field has to exist before its label:
// "&Working directory:" takes the keyboard to m_editWorkingDir.
QLabel* RowLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    label->setBuddy(buddy);
    return label;
}

// name and description may be null, as for the get-files box; a screen reader then falls back on
// the box's own text.
QCheckBox* Check(QWidget* parent, const char* text, const char* name, const char* description) {
    auto* box = new QCheckBox(Tr(text), parent);
    if (name) box->setAccessibleName(Tr(name));
    if (description) box->setAccessibleDescription(Tr(description));
    return box;
}

}  // namespace

// Has to run before InitializeCtrls, which writes to the widgets made here. The grid has three
// columns: branch and repository span the last two, while the working directory leaves the third
// for Browse.
void Ui_SetWorkingDirectory::setupUi(QDialog* dialog) {
    // A name given to the dialog earlier is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("SetWorkingDirectory"));
    dialog->resize(562, 176);
    dialog->setSizeGripEnabled(true);
    dialog->setAccessibleName(Tr("Set working directory dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to set working directory"));
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    m_editBranch = Field(dialog, "Branch text", "display branch");
    m_editRepository = Field(dialog, "Repository text", "display repository");
    m_editWorkingDir = Field(dialog, "Working directory editable text", "Enter working directory");
    m_labelBranch = RowLabel(dialog, "Branch:", m_editBranch);
    m_labelRepository = RowLabel(dialog, "Repository:", m_editRepository);
    m_labelWorkingDir = RowLabel(dialog, "&Working directory:", m_editWorkingDir);
    m_buttonBrowse = Button(dialog, "Br&owse...", "browse push button", "browse");
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 2);
    grid->addWidget(m_labelRepository, 1, 0);
    grid->addWidget(m_editRepository, 1, 1, 1, 2);
    grid->addWidget(m_labelWorkingDir, 2, 0);
    grid->addWidget(m_editWorkingDir, 2, 1);
    grid->addWidget(m_buttonBrowse, 2, 2);
    outer->addLayout(grid);
    m_checkAllowChildren = Check(dialog, "&Allow child repositories to inherit this working directory",
                                 "allow child repositories to inherit this working directory check box",
                                 "Allow child repositories to inherit this working directory");
    m_checkInherit = Check(dialog, "&Inherit working directory from parent",
                           "inherit working directory from parent check box", "Inherit working directory from parent");
    m_checkGetFiles = Check(dialog, "Get files to working directory", nullptr, nullptr);
    outer->addWidget(m_checkAllowChildren);
    outer->addWidget(m_checkInherit);
    outer->addWidget(m_checkGetFiles);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = Button(dialog, "OK", "ok push button", "save changes to set working directory");
    m_buttonOK->setDefault(true);
    m_buttonCancel = Button(dialog, "Cancel", "cancel push button", "cancel changes to set working directory");
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    outer->addLayout(buttons);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back. It starts at the folder field and leaves the two read-only fields for the
    // end.
    QWidget::setTabOrder(m_editWorkingDir, m_buttonBrowse);
    QWidget::setTabOrder(m_buttonBrowse, m_checkAllowChildren);
    QWidget::setTabOrder(m_checkAllowChildren, m_checkInherit);
    QWidget::setTabOrder(m_checkInherit, m_checkGetFiles);
    QWidget::setTabOrder(m_checkGetFiles, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
    QWidget::setTabOrder(m_buttonCancel, m_editBranch);
    QWidget::setTabOrder(m_editBranch, m_editRepository);
}

// mapping is kept as a pointer and read again by the inherit slot and by accept(), so it has to
// outlive the dialog. The virtual InitializeCtrls called from here runs this class's version, even
// when a derived dialog is being built.
CMOXSetWorkingDirectoryDlg::CMOXSetWorkingDirectoryDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                       const CZQString& repository, const CZQString& workingDir,
                                                       bool inherited, bool inheritAllowed,
                                                       const CZQString& parentWorkingDir,
                                                       const CMOXWorkingDirListObj* mapping, QWidget* parent,
                                                       bool offerGetFiles)
    : CMOXDialog(doc, kMOXDialogType_SetWorkingDirectoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_repository(repository),
      m_workingDir(workingDir),
      m_inherited(inherited),
      m_inheritAllowed(inheritAllowed),
      m_parentWorkingDir(parentWorkingDir),
      m_mapping(mapping),
      m_offerGetFiles(offerGetFiles) {
    setModal(true);
    // Made before InitializeCtrls, which attaches it to the folder field.
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxDirectoryLength);
    setupUi(this);
    InitializeCtrls();
}

CMOXSetWorkingDirectoryDlg::~CMOXSetWorkingDirectoryDlg() = default;

void CMOXSetWorkingDirectoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Set Working Directory"));
    if (g_ppixmapSetWorkingDirectory) setWindowIcon(QIcon(*g_ppixmapSetWorkingDirectory));
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, false);
    SetQtWidgetReadOnly(m_editRepository, background, false);
    m_editWorkingDir->setValidator(m_validator);
    m_editBranch->setText(ToShownQString(m_branch));
    m_editRepository->setText(ToShownQString(m_repository));
    SetShownTextField(m_editWorkingDir, m_workingDir);
    // A repository without a "/" is a top level one and has no parent to inherit from, so the box
    // is cleared and locked whatever the caller passed. For example, "main" takes the second
    // branch and "main/src" the first.
    if (m_repository.Find("/") >= 0) {
        // An inherited mapping shows as inherited only where inheriting is allowed; otherwise the
        // box is clear and locked, and the folder can be typed.
        m_checkInherit->setChecked(m_inherited && m_inheritAllowed);
        m_checkInherit->setEnabled(m_inheritAllowed);
        m_checkAllowChildren->setChecked(!m_inherited);
    } else {
        m_inherited = false;
        m_checkInherit->setChecked(false);
        m_checkInherit->setEnabled(false);
        m_checkAllowChildren->setChecked(true);
    }
    m_checkGetFiles->setChecked(false);
    // The box was cleared above, so accept() skips the get when the option is not offered.
    if (!m_offerGetFiles) {
        m_checkGetFiles->hide();
        m_checkGetFiles->setEnabled(false);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonBrowse}) SetQtMacSizeFix(button);
    // clicked comes from the user's action and not from setChecked, so setting the box in code
    // does not run the slot.
    connect(m_checkInherit, &QCheckBox::clicked, this, &CMOXSetWorkingDirectoryDlg::slotInheritFromParentClicked);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXSetWorkingDirectoryDlg::slotBrowse);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXSetWorkingDirectoryDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Brings the other widgets in line with the box's starting state, since the setChecked calls
    // above emitted no clicked signal. It also gives the child box its final starting value, taken
    // from the mapping.
    slotInheritFromParentClicked();
    // The user types the folder first (nothing, while it is inherited).
    m_editWorkingDir->setFocus(Qt::OtherFocusReason);
}

// Runs at each click and once at start. While the box is ticked, the folder is worked out and not
// typed, so everything that could change it is disabled.
void CMOXSetWorkingDirectoryDlg::slotInheritFromParentClicked() {
    const bool inherit = m_checkInherit->isChecked();
    m_editWorkingDir->setEnabled(!inherit);
    m_buttonBrowse->setEnabled(!inherit);
    m_checkAllowChildren->setEnabled(!inherit);
    if (inherit) {
        CZQString name, path;
        // The inherited folder is the parent's folder joined with the last part of the repository
        // name: for "main/app/src" it is "src" below the folder of "main/app".
        GetFilenameFromFullFilePathname(m_repository, name);
        GetFullFilePathnameFromDirectoryAndFilename(m_parentWorkingDir, name, path);
        SetShownTextField(m_editWorkingDir, path);
        // With the box unticked and disabled, Send passes recursive as false for an inherited
        // folder, and a get then takes this repository's files without its children.
        m_checkAllowChildren->setChecked(false);
    } else {
        // Without a mapping the child box starts ticked; with one it follows the recorded
        // m_recursive. The field returns to m_workingDir, not to text typed before inherit was
        // ticked.
        m_checkAllowChildren->setChecked(!m_mapping || m_mapping->m_recursive != 0);
        SetShownTextField(m_editWorkingDir, m_workingDir);
    }
}

void CMOXSetWorkingDirectoryDlg::slotBrowse() {
    const QString caption = Tr("Select Working Directory Folder");
    // The folder dialog opens at what the field holds now, so an edit not yet saved counts.
    const QString start = ToQString(ShownFieldValue(m_editWorkingDir));
    CMOXClientDoc* doc = GetClientDoc();
    const QString chosen =
        doc ? doc->GetBrowsePathMgr().getExistingDirectory(CMOXBrowsePathMgr::kSetWorkingDirectoryBrowse, this,
                                                           caption, start)
            : QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
    // An empty answer means the user cancelled, and the field keeps its text. Qt answers with
    // forward slashes, which are changed to the platform's separators for display.
    if (!chosen.isEmpty()) m_editWorkingDir->setText(QDir::toNativeSeparators(chosen));
}

// ---------------------------------------------------------------- OK

void CMOXSetWorkingDirectoryDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a document or its connection object OK does nothing and the dialog stays open. The
    // helpers below use both without checking them again.
    if (!doc || !doc->Comms()) return;
    const bool fieldEmpty = m_editWorkingDir->text().isEmpty();
    // An empty field is an error only when there is neither a mapping to remove nor a parent to
    // inherit from.
    if (!m_mapping && !m_checkInherit->isChecked() && fieldEmpty) {
        VRMessageBox(CZQString("Error setting working directory: No directory specified."), this,
                     QMessageBox::Warning);
        m_editWorkingDir->setFocus(Qt::OtherFocusReason);
        return;
    }
    CMOXResult result = CMOXResult::Of(kCmdStatusClientFailure);
    // Turns false only when the user cancels the conflict question; the form then stays open for
    // another folder.
    bool closeOnCancel = true;
    // A path that cannot be made full, or a folder the user declined to
    // make (or that could not be made), sets nothing: the dialog then ends
    // as Rejected, so that no caller takes the folder as set.
    bool nothingSet = false;
    {
        // Lasts to the end of this block, so the normal cursor is back before Report shows its
        // message.
        CVRChangeCursor wait(Qt::WaitCursor);
        // Removal addresses the mapping by its own repository path, branch ID and machine name,
        // not by the names shown in the form.
        if (m_mapping && fieldEmpty) {
            result = doc->Comms()->ResultOf(doc->ClientCache()->RemoveWorkingDirectory(
                m_mapping->m_repositoryPath, m_mapping->m_branchId, &m_mapping->m_machineName));
        } else if (CMOXConnectionScope connection(*doc);
                   (result = doc->Comms()->ResultOf(connection.Status())).Ok()) {
            // The connection opened in the condition lasts to the end of this branch, so the set
            // request, its repeat and the get all run inside it. If it failed, its status is
            // already in result and this block is skipped. Blanks around a pasted path are
            // dropped.
            const CZQString typed =
                CZQStringFromQString(QDir::toNativeSeparators(ToQString(ShownFieldValue(m_editWorkingDir))).trimmed());
            CZQString fullPath;
            // An empty path is not converted: it is passed on empty, and Send then turns recursive
            // off.
            if (!typed.IsEmpty() && !GetFullPathFromAnyPathInput(typed, fullPath)) {
                VRMessageBox(CZQString("Error setting working directory: Could not get the\nfull directory path "
                                       "from the relative directory entered."),
                             this, QMessageBox::Warning);
                // The user has been told, so this counts as a cancel. closeOnCancel is still true,
                // so Report lets the dialog close and nothingSet makes it end with reject().
                result = CMOXResult::Of(kCmdStatusCancelled);
                nothingSet = true;
            } else {
                result = SetDirectory(fullPath, closeOnCancel);
                // Decided before the get runs. If the user then cancels the get, result is
                // cancelled but nothingSet stays false, and the dialog is accepted because the
                // folder was set.
                nothingSet = result.Cancelled();
                if (result.Ok()) {
                    if (CMOXAsyncCommsManager* async = doc->AsyncCommsManager())
                        async->UpdateAsyncCommsConnectionInfo();
                    // Stored before the get, so GetWorkDir returns the new folder even when
                    // fetching its files fails.
                    m_workingDir = fullPath;
                    if (m_checkGetFiles->isChecked()) result = GetFilesToWorkingDirectory();
                }
            }
        }
    }
    // False keeps the form open with its entries, ready for another try.
    if (!Report(result, closeOnCancel)) return;
    if (nothingSet)
        reject();
    else
        CMOXDialog::accept();
}

// conflictChoice is 0 on the first request; after the question it is 1 for Remove and 2 for Don't
// Remove.
uint8_t CMOXSetWorkingDirectoryDlg::Send(const CZQString& fullPath, uint32_t conflictChoice) {
    CMOXClientDoc* doc = GetClientDoc();
    // An empty path has nothing for child repositories to inherit.
    const bool recursive = m_checkAllowChildren->isChecked() && !fullPath.IsEmpty();
    return doc->ClientCache()->SetWorkingDirectory(this, m_branch, m_repository, fullPath, m_checkInherit->isChecked(),
                                                   recursive, true, conflictChoice,
                                                   doc->GetUserOptions().GetAlwaysCreateLocalDir());
}

CMOXResult CMOXSetWorkingDirectoryDlg::SetDirectory(const CZQString& fullPath, bool& closeOnCancel) {
    CMOXComms* comms = GetClientDoc()->Comms();
    const CMOXResult result = comms->ResultOf(Send(fullPath, 0));
    // This one status leads to the question; any other outcome, success included, goes straight
    // back to the caller.
    if (result.status != kCmdStatusDataValidationError) return result;
    CZQString question(result.text);
    question +=
        " A working directory can only be used by one branch and repository at a time. Do you want to remove the "
        "existing setting when assigning the working directory?";
    const int answer = VRAskBox(question, this, QMessageBox::Warning, "&Remove", "&Don't Remove", "&Cancel",
                                CZQString("Set Working Directory"), 0, 2);
    // Any answer but the first two buttons counts as a cancel, and no second request is sent.
    if (answer != 0 && answer != 1) {
        closeOnCancel = false;
        return CMOXResult::Of(kCmdStatusCancelled);
    }
    closeOnCancel = true;
    // Don't Remove still sends the request, with 2 in place of 1. The second answer is final: a
    // repeated conflict is returned, not asked about again.
    return comms->ResultOf(Send(fullPath, answer == 0 ? 1 : 2));
}

CMOXResult CMOXSetWorkingDirectoryDlg::GetFilesToWorkingDirectory() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXBranchTreeModel* model = doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    const CMOXRepoTreeModelItem* node = model ? model->FindModelItemForRepo(m_branch, m_repository) : nullptr;
    // A repository missing from the branch tree has no path to get from. The default result is
    // also the one used further down to let the dialog close, so the folder stays set without
    // files.
    if (!node || !node->GetRepository()) return CMOXResult();
    // The get dialog's defaults, into the working folders the server now
    // records (the new one included).
    const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
    CMOXProgressDlg progress(this, CZQString("Getting Files..."), true, g_ppixmapGet);
    CMOXDesktopGet get(this, doc, &progress);
    // One stored choice answers all four cases, so the get follows the user's default for each of
    // them.
    get.policies.writable = get.policies.checkedOut = get.policies.modified = get.policies.removedModified =
        static_cast<WritableFileOperation>(defaults.GetValue(CMOXDialogDefaults::kGetReplaceWritable));
    get.options.branch = m_branch;
    // The path comes from the tree's record, not from the name the dialog was given.
    get.options.repository = node->GetRepository()->m_repositoryPath;
    get.options.recursive = m_checkAllowChildren->isChecked();
    get.options.fileDate = static_cast<FileDate>(defaults.GetValue(CMOXDialogDefaults::kGetFileTimestamp));
    get.options.editable = defaults.GetFlag(CMOXDialogDefaults::kGetMakeWritable);
    get.autoMerge = defaults.GetFlag(CMOXDialogDefaults::kGetAutoMergeFirst);
    progress.SetLabelText(CZQString("Getting Files..."));
    // Once listed, the bar counts the listed files and one step more.
    progress.SetRange(0, 2);
    progress.show();
    // The get's own text (every failure it met), else the result's.
    const CMOXResult result = get.IntoWorkingDirectories({CZQString("/")});
    const bool anyFile = get.AnyFile();
    if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
    else progress.SetValue(progress.Maximum());
    doc->AddActivityLogBlankLine();
    // The repository's files could not be listed: the folder is set, only
    // its files did not come; told as such, and the dialog closes.
    if (!anyFile && !result.Ok() && !result.Cancelled() && result.status != kCmdStatusErrorCopyingFiles) {
        MOXShowFailure(this, CZQString("Error getting files to working directory: "), result);
        return CMOXResult();
    }
    // A file the get refused or could not place is the dialog's failure:
    // told with its prefix, and the dialog stays open.
    return result;
}

// Closes on success and on a cancel that allows it. A cancelled conflict question gives false
// through closeOnCancel, and other failures give false because they are neither Ok nor cancelled.
bool CMOXSetWorkingDirectoryDlg::Report(const CMOXResult& result, bool closeOnCancel) {
    // The one failure that still closes the dialog: it has its own warning text in place of the
    // prefixed one.
    if (result.status == kCmdStatusCannotEditHiddenFile) {
        VRMessageBox(CZQString(kMOXWorkingFolderFilesText), this, QMessageBox::Warning);
        return true;
    }
    // Called for an Ok result as well, so it is left to MOXShowFailure whether there is anything
    // to tell.
    MOXShowFailure(this, CZQString(kErrorPrefix), result);
    return result.Ok() || (result.Cancelled() && closeOnCancel);
}
