/*
 * Collects the user's choices for undoing check-outs and runs the undo over a list of files.
 * exec() refreshes the fields from the list, the branch and the stored dialog defaults, then opens
 * the dialog. OK goes to accept(), which lets BuildFinalFileList() turn the selection into the
 * definite list and hands it to MOXDesktopUndoCheckout with the mainline id and the changelist
 * decision found on the way. The list pointer and its ownership flag must change together, because
 * ReleaseFiles() reads the flag to decide whether the items are deleted with the list.
 */
#include "gui/operations/CMOXUndoCheckoutDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

// Asked at the first item found in a pending changelist; that one answer then covers the rest of
// the list.
const char* const kMOXUndoChangelistQuestion =
    "One or more selected files are in a pending changelist. You cannot undo checkouts for these files. "
    "\n\nWould you like to continue?";
const char* const kMOXUndoNoSelection = "You must select at least one file or repository before proceeding";
const char* const kMOXUndoDirectoryFailed =
    "Error creating directory:\n%s\nMake sure that the drive exists and is writable.";

namespace {

std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

CZQString Fill(const char* format, std::initializer_list<std::string> values) {
    return CZQString::fromUTF8(ZQFillPlaceholders(format, values).c_str());
}

}  // namespace

// ---- the dialog ----

namespace {

// The combo box is filled and later compared through this same translation context, so accept()
// recognises the chosen text in a translated dialog too.
QString TrUndo(const char* text) { return QCoreApplication::translate("UndoCheckout", text); }

// The order matters twice: accept() reads entries 1 and 2 by position, and
// slotHandleLocalFilesOptionChanged() compares the box index directly with kFileOverwriteLeave. A
// new or moved entry needs both places and the enum kept in step.
const char* const kOverwriteTexts[] = {"Get original version", "Get latest version", "Leave local file"};

}  // namespace

CMOXUndoCheckoutDlg::CMOXUndoCheckoutDlg(CMOXClientDoc* doc, const CZQString& branch, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_UndoCheckOutDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch) {
    setModal(true);
    BuildForm();
    setWindowTitle(TrUndo("Undo Check Out Files"));
}

// The clone in m_firstSelection is the dialog's own and stays until here, whereas the current list
// goes through ReleaseFiles() so that borrowed items survive.
CMOXUndoCheckoutDlg::~CMOXUndoCheckoutDlg() {
    ReleaseFiles();
    delete m_firstSelection;
}

// Creates and lays out the widgets only; their contents and signal connections wait for
// InitializeCtrls(). Each widget has the dialog as its parent, so Qt deletes it with the dialog.
void CMOXUndoCheckoutDlg::BuildForm() {
    setObjectName(QStringLiteral("UndoCheckout"));
    setWindowTitle(TrUndo("Undo Check Out"));
    setAccessibleName(TrUndo("Undo check out dialog"));
    setAccessibleDescription(TrUndo("Use this dialog to undo check out"));
    setMinimumWidth(400);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setAccessibleName(TrUndo("Branch text"));
    m_editBranch->setAccessibleDescription(TrUndo("display branch"));
    m_labelBranch = new QLabel(TrUndo("Branch:"), this);
    m_labelBranch->setBuddy(m_editBranch);
    m_editFiles = new QLineEdit(this);
    m_editFiles->setAccessibleName(TrUndo("Files  text"));
    m_editFiles->setAccessibleDescription(TrUndo("display files"));
    m_labelFiles = new QLabel(TrUndo("Files:"), this);
    m_labelFiles->setBuddy(m_editFiles);
    m_comboFileOverwrite = new QComboBox(this);
    m_comboFileOverwrite->setAccessibleName(TrUndo("File overwrite combo box"));
    m_comboFileOverwrite->setAccessibleDescription(TrUndo("Select file overwrite"));
    m_labelFileOverwrite = new QLabel(TrUndo("&File overwrite:"), this);
    m_labelFileOverwrite->setBuddy(m_comboFileOverwrite);
    m_checkMakeWritable = new QCheckBox(TrUndo("Make files writable"), this);
    m_checkMakeWritable->setAccessibleName(TrUndo("make files writable check box"));
    m_checkMakeWritable->setAccessibleDescription(TrUndo("make files writable"));
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    grid->addWidget(m_labelFileOverwrite, 2, 0);
    grid->addWidget(m_comboFileOverwrite, 2, 1);
    grid->addWidget(m_checkMakeWritable, 3, 1);
    auto* buttons = new QHBoxLayout();
    m_checkRecursive = new QCheckBox(TrUndo("R&ecursive"), this);
    m_checkRecursive->setAccessibleName(TrUndo("recursive check box"));
    m_checkRecursive->setAccessibleDescription(TrUndo("recursive"));
    buttons->addWidget(m_checkRecursive);
    buttons->addStretch(1);
    m_buttonOK = new QPushButton(TrUndo("OK"), this);
    m_buttonOK->setAccessibleName(TrUndo("ok push button"));
    m_buttonOK->setAccessibleDescription(TrUndo("Save changes to undo check out"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(TrUndo("Cancel"), this);
    m_buttonCancel->setAccessibleName(TrUndo("cancel push button"));
    m_buttonCancel->setAccessibleDescription(TrUndo("cancel undo check out"));
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    setTabOrder(m_editBranch, m_editFiles);
    setTabOrder(m_editFiles, m_comboFileOverwrite);
    setTabOrder(m_comboFileOverwrite, m_checkMakeWritable);
    setTabOrder(m_checkMakeWritable, m_checkRecursive);
    setTabOrder(m_checkRecursive, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
    // Click focus takes both display fields out of the Tab chain although they are named in the
    // tab order above; their text can still be selected with the mouse.
    m_editBranch->setFocusPolicy(Qt::ClickFocus);
    m_editFiles->setFocusPolicy(Qt::ClickFocus);
}

// Ends with a null pointer, so a second call does nothing. The ownership flag is left as it was,
// and whoever installs the next list must set it.
void CMOXUndoCheckoutDlg::ReleaseFiles() {
    if (!m_files) return;
    if (m_listOwnsItems) {
        m_files->EmptyListAndDeleteContents();
    } else {
        // Detaches every item, counting from position 1, before the list object goes, because
        // these items belong to someone else.
        m_files->RemoveItemsAt(m_files->GetCount(), 1);
    }
    delete m_files;
    m_files = nullptr;
}

void CMOXUndoCheckoutDlg::SetFilesToRetrieve(CMOXFileList* files, bool listOwnsItems) {
    // Being handed the list already held must not release it, or the dialog would keep a deleted
    // pointer; only the ownership flag is taken over.
    if (files == m_files) {
        m_listOwnsItems = listOwnsItems;
        return;
    }
    ReleaseFiles();
    m_files = files;
    m_listOwnsItems = listOwnsItems;
}

bool CMOXUndoCheckoutDlg::WasDoneRecursively() const { return m_checkRecursive && m_checkRecursive->isChecked(); }

// The fields are filled on each run, so a list set after construction is the one shown.
int CMOXUndoCheckoutDlg::exec() {
    InitializeCtrls();
    return CMOXDialog::exec();
}

void CMOXUndoCheckoutDlg::slotExternalProcessComplete() {
    if (CMOXClientDoc* doc = GetClientDoc()) doc->KillExternalProcess();
}

// Making files writable has no meaning when the local file is left alone. The tick itself is kept,
// which is why accept() also tests whether the box is enabled.
void CMOXUndoCheckoutDlg::slotHandleLocalFilesOptionChanged(int index) {
    m_checkMakeWritable->setEnabled(index != kFileOverwriteLeave);
}

void CMOXUndoCheckoutDlg::InitializeCtrls() {
    setWindowTitle(TrUndo("Undo Check Out Files"));
    if (g_ppixmapUndoCheckOut) setWindowIcon(*g_ppixmapUndoCheckOut);
    SetQtWidgetReadOnly(m_editBranch, palette().color(QPalette::Window), true);
    SetQtWidgetReadOnly(m_editFiles, palette().color(QPalette::Window), true);
    m_editBranch->setText(ToShownQString(m_branch));
    PopulateFileListToEditor(m_files, m_editFiles);
    // List positions start at 1. Recursion is offered just for a lone repository, the one case
    // that BuildFinalFileList() expands into files.
    const CMOXFileListObj* only = m_files && m_files->GetCount() == 1 ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    m_checkRecursive->setVisible(only && only->IsRepository());
    // An empty combo box marks the first run. The texts and connections are added once, since a
    // repeated connect would make one click call accept() twice.
    if (m_comboFileOverwrite->count() == 0) {
        for (const char* text : kOverwriteTexts) m_comboFileOverwrite->addItem(TrUndo(text));
        connect(m_comboFileOverwrite, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXUndoCheckoutDlg::slotHandleLocalFilesOptionChanged);
        connect(m_buttonOK, &QPushButton::clicked, this, &CMOXUndoCheckoutDlg::accept);
        connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
        // Once: a second swap would put the buttons back.
        SetQtMacSizeFix(m_buttonOK);
        SetQtMacSizeFix(m_buttonCancel);
        SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    }
    if (CMOXClientDoc* doc = GetClientDoc()) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kUndoCheckOutRecursive));
        const int32_t choice = defaults.GetValue(CMOXDialogDefaults::kUndoCheckOutLocalFileOpt);
        // A stored value outside the list falls back to the first entry: 2 selects "Leave local
        // file", while 7 or -1 selects "Get original version".
        m_comboFileOverwrite->setCurrentIndex(choice == 1 || choice == 2 ? choice : 0);
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kUndoCheckOutMakeWritable));
    }
    // Called by hand because Qt sends no change signal when the index set is already the current
    // one, for example 0 on the first run; the writable box would then keep an outdated state.
    slotHandleLocalFilesOptionChanged(m_comboFileOverwrite->currentIndex());
    // Taken after the recursive box is shown or hidden, since that can change the height needed.
    // The width stays free.
    setMaximumHeight(sizeHint().height());
}

void CMOXUndoCheckoutDlg::accept() {
    if (!m_files || m_files->GetCount() == 0) {
        VRMessageBox(CZQString(kMOXUndoNoSelection), this, QMessageBox::NoIcon);
        return;
    }
    // Original is the starting value, so any text other than the two compared below means the
    // original version.
    FileOverwriteOperation overwrite = kFileOverwriteOriginal;
    const QString chosen = m_comboFileOverwrite->currentText();
    if (chosen == TrUndo(kOverwriteTexts[1])) overwrite = kFileOverwriteLatest;
    else if (chosen == TrUndo(kOverwriteTexts[2])) overwrite = kFileOverwriteLeave;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) {
        // Nothing to connect through: said, and the dialog stays open.
        MOXShowFailure(this, CZQString(kMOXUndoErrorPrefix), CMOXResult::Of(kCmdStatusClientFailure),
                       g_ppixmapUndoCheckOut);
        return;
    }
    // One scope spans both the listing and the undo, and it is released before the dialog closes.
    CMOXConnectionScope connection(*doc);
    bool close = true;
    // Must come before the undo call: it may replace m_files and its ownership flag, and it sets
    // m_mainlineId and m_removeFromChangelist, all of which are passed on below.
    if (BuildFinalFileList(this)) {
        CZQStringList branches;
        branches.AddStringToList(m_branch);
        CMOXCachedClientHiddenFile* cache = nullptr;
        // A disabled box can still be ticked, for instance after switching to "Leave local file",
        // so both states are needed.
        const bool writable = m_checkMakeWritable->isEnabled() && m_checkMakeWritable->isChecked();
        const CMOXResult result = doc->Comms()->ResultOf(
            MOXDesktopUndoCheckout(this, doc, branches, m_files, cache, m_mainlineId, overwrite, writable, true,
                                   m_listOwnsItems, nullptr, nullptr, true, &m_results, nullptr,
                                   m_removeFromChangelist));
        // Deleting a null pointer does nothing, so no test is needed for a run that left the cache
        // unset.
        delete cache;
        // Each refused file was shown as its answer came (18); any other
        // failure keeps the dialog open, whether or not a box tells it.
        MOXShowFailure(this, CZQString(kMOXUndoErrorPrefix), result, g_ppixmapUndoCheckOut);
        // A partly failed selection or a cancelled run closes the dialog like success does.
        close = result.Ok() || result.status == kCmdStatusSelectionPartlyFailed ||
                result.status == kCmdStatusCancelled;
    }
    connection.Release();
    if (close) CMOXDialog::accept();
}

bool CMOXUndoCheckoutDlg::BuildFinalFileList(QWidget* parent) {
    bool result = true;
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXFileListObj* only = m_files && m_files->GetCount() == 1 ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    bool listed = true;
    if (only && only->IsRepository() && doc && doc->Comms()) {
        // The original selection is cloned before the list is released, because the repository
        // path is still needed for the listing.
        if (!m_firstSelection) m_firstSelection = m_files->Clone();
        const CZQString repository = m_firstSelection->FetchMOXFileListObjAt(1)
                                         ? m_firstSelection->FetchMOXFileListObjAt(1)->m_repositoryPath
                                         : CZQString();
        ReleaseFiles();
        m_listOwnsItems = false;
        CMOXFileList* fetched = nullptr;
        const uint8_t status = doc->Comms()->GetFileList(CMOXFileListQuery(repository, m_branch, WasDoneRecursively()),
                                                         fetched, &m_mainlineId);
        if (status != kCmdStatusOK || !fetched) {
            // A failed call may still have produced a list, which is freed here. m_files has been
            // null since the release above, so the steps below are passed over and the result is
            // false.
            delete fetched;
            result = false;
            listed = false;
        } else {
            // The dialog owns the server's list and its items.
            m_files = fetched;
            m_listOwnsItems = true;
            doc->FilterCloakedItemsOutOfList(m_branch, repository, m_files, true);
        }
    }
    if (listed && m_files) {
        bool asked = false, skip = false;
        // Runs from the end so that removing item i does not shift the items still to be visited.
        // The unsigned index stops at 0, below the first position.
        for (uint32_t i = m_files->GetCount(); i >= 1 && result; --i) {
            const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
            if (!item || !(item->m_flags & CMOXFileListObj::kFlagChangePending)) continue;
            if (!asked) {
                asked = true;
                const int answer = VRAskBox(CZQString(kMOXUndoChangelistQuestion), parent, QMessageBox::Warning,
                                            "Remove Files and Undo Check Out", "Skip Files", "Cancel",
                                            CZQString("Undo Check Out Files"), 2, 2);
                // Answers are button positions: 0 removes the files from their changelists and
                // needs no further look at the list, 1 skips them, and anything else cancels.
                if (answer == 0) {
                    m_removeFromChangelist = true;
                    break;
                }
                if (answer != 1) {
                    result = false;
                    break;
                }
                skip = true;
            }
            // Applies to the item that raised the question and to each pending one after it. The
            // pointer is fetched before the removal, since afterwards position i holds another
            // item or none.
            if (skip) {
                CMOXFileListObj* dropped = m_files->FetchMOXFileListObjAt(i);
                m_files->RemoveItemsAt(1, i);
                if (m_listOwnsItems) delete dropped;
            }
        }
        CreateLocalDirectories(parent);
    }
    // The listing may already have delivered the id. Otherwise it is looked up from the first
    // file, so the list must still hold something after the skipping.
    if (listed && m_files && m_mainlineId.IsEmpty() && m_files->GetCount() > 0 && doc && doc->ClientCache()) {
        if (const CMOXBranchTreeModel* model =
                doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()) {
            const CMOXFileListObj* first = m_files->FetchMOXFileListObjAt(1);
            const std::string path = first ? S(first->m_repositoryPath) : std::string();
            // The root is the part before the first slash: "Main/src/gui" gives "Main". Without a
            // slash find returns npos and substr keeps the whole path.
            const std::string root = path.substr(0, path.find('/'));
            m_mainlineId = model->FindMainlineUUIDByName(CZQString::fromUTF8(root.c_str()));
        }
    }
    return result && m_files != nullptr;
}

void CMOXUndoCheckoutDlg::CreateLocalDirectories(QWidget* parent) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_files || !doc || !doc->Comms()) return;
    const CZQString& user = doc->Comms()->GetUserName();
    for (uint32_t i = 1; i <= m_files->GetCount(); ++i) {
        const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
        // The bits under the mask must equal the checked-out flag exactly, so an item with a
        // further bit of the mask set is passed over, as are files checked out by other users.
        if (!item || (item->m_flags & 0x101u) != CMOXFileListObj::kFlagCheckedOut ||
            item->m_checkedOutBy.Compare(user, true) != 0)
            continue;
        // The check-out working folder wins; the recorded check-out location stands in when it is
        // null or empty. With neither there is nothing to create.
        const CZQString* current = item->GetCheckoutWorkDir();
        const CZQString folder = current && !current->IsEmpty() ? *current : item->m_checkoutLocation;
        if (folder.IsEmpty() || zq_access(folder, 'r')) continue;
        // A failure is reported and the loop goes on, so one bad drive does not keep the remaining
        // folders from being made.
        if (!zq_mkdir(folder, true))
            VRMessageBox(Fill(kMOXUndoDirectoryFailed, {S(folder).substr(0, 1048)}), parent, QMessageBox::Warning,
                         g_ppixmapUndoCheckOut);
    }
}
