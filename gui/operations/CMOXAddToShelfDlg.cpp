/*
 * Adds local files to an existing shelf, picked in a directory browser or handed in as a list of
 * paths. Construction builds the form, then derives mainline, branch and start folder from the
 * files already on the shelf, and either fills the specific-files list or starts the browser. exec
 * opens the dialog only when that setup left something to work with, and otherwise tells the
 * reason it recorded. accept gathers the chosen files into one final list, checks it against the
 * shelf's mainline and branch, and hands it to CMOXShelveFilesDlg. m_branch and m_mainline run
 * through all of this: while empty they accept any file, and once filled they restrict the rest.
 */
#include "gui/operations/CMOXAddToShelfDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXShelf.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// FindStartFolder treats this id as "no branch known" and then searches by mainline alone.
constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
constexpr const char* kNotAvailable = "N/A";
constexpr const char* kNoFiles = "There are no files to shelve.";
constexpr const char* kInDifferentMainline =
    "Error shelving files: You cannot shelve the files because they are in a different mainline branch.";
constexpr const char* kFromDifferentMainline =
    "Error shelving files: You cannot shelve the files because they are from a different mainline branch.";
constexpr const char* kDifferentBranch =
    "Error shelving files: You cannot shelve the files because existing files on the shelf are from a "
    "different "
    "branch.";
constexpr const char* kNoBranchFolder =
    "Error shelving files: You must have a working directory set in the branch \"%s\" to shelve files.";
constexpr const char* kNoMainlineFolder =
    "Error shelving files: You must have a working directory set for a branch in the mainline \"%s\" to "
    "shelve "
    "files.";
// The order is the combo's index order: index 2 is the default and the one that disables the
// writable box. accept recognises the choice by its text, so the wording counts as well as the
// position.
const char* const kLocalFileTexts[3] = {"Get original version", "Get latest version", "Leave local file"};

// A local file against its metadata line: modified (2, 3, 4), 7, or old and
// modified (8).
bool IsChanged(int32_t result) {
    // InitializeBrowser passes the same five codes to the browser as text, so a change here needs
    // one there too.
    return result == 2 || result == 3 || result == 4 || result == 7 || result == 8;
}

CZQString Native(const QString& path) { return CZQStringFromQString(QDir::toNativeSeparators(path)); }

CZQString Joined(const CZQString& folder, const CZQString& name) {
    // The separator is '/' because the callers build server locations with this, not local paths.
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, path, '/');
    return path;
}

// "\" turned into "/" and "/" trimmed from both ends.
CZQString SlashTrimmed(CZQString text) {
    text.ReplaceChar('\\', '/');
    QString trimmed = ToQString(text);
    while (trimmed.startsWith('/')) trimmed.remove(0, 1);
    while (trimmed.endsWith('/')) trimmed.chop(1);
    return CZQStringFromQString(trimmed);
}

// A row of the specific-files list: the entry it shelves (none when the
// builder refused the file) and whether a sub-folder walk added it.
class ShelfFileRow : public QTreeWidgetItem {
public:
    // Passing the tree to the base class appends the row at once and makes the tree its owner; the
    // row in turn owns the entry.
    ShelfFileRow(QTreeWidget* tree, const QStringList& texts, CMOXFileListObj* entry, bool recursive)
        : QTreeWidgetItem(tree, texts), m_entry(entry), m_recursive(recursive) {}
    // Cloned, not moved, into the final list, so the row can still be used after a refused OK.
    std::unique_ptr<CMOXFileListObj> m_entry;
    // Such rows are disabled while Recursive is off and are then left out of the final list.
    bool m_recursive;
};

}  // namespace

// The place of a specific file: its branch, repository, base folder and the
// metadata read there (none without a metadata file).
struct CMOXAddToShelfDlg::Source {
    // Stays empty, like the repository, when a walked folder has no metadata file.
    CZQString branch;
    CZQString repository;
    CZQString baseFolder;
    // Not owned: it points at a reader held by the method filling the list, and is used only while
    // that method runs.
    CMOXCachedClientHiddenFile* metadata = nullptr;
};

// Only the pointer to specificPaths is kept, and the list is read again when Recursive is ticked,
// so it must outlive the dialog's use. An empty mainline is allowed; FindShelfPlace or the first
// row then supplies it.
CMOXAddToShelfDlg::CMOXAddToShelfDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                     const CMOXShelf& shelf, const CZQStringList* specificPaths)
    : CMOXDialog(doc, kMOXDialogType_AddToShelf, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_shelf(shelf),
      m_specificPaths(specificPaths),
      m_mainline(mainline) {
    // The form comes first because InitializeCtrls works on the widgets it creates.
    BuildForm();
    InitializeCtrls();
}

CMOXAddToShelfDlg::~CMOXAddToShelfDlg() = default;

CZQString CMOXAddToShelfDlg::GetF1HelpAlias() { return CZQString("AddToShelf"); }

void CMOXAddToShelfDlg::BuildForm() {
    setObjectName("AddToShelf");
    setWindowTitle(FormText("Add to Shelf"));
    WithAccessibleTexts(this, "add to shelf dialog", "add local files to the shelf");
    resize(583, 410);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);

    m_groupFileSelection = new QGroupBox(this);
    m_groupFileSelection->setObjectName("m_groupFileSelection");
    auto* groupLayout = new QVBoxLayout(m_groupFileSelection);
    m_stackFiles = new QStackedWidget(m_groupFileSelection);
    m_stackFiles->setObjectName("m_stackFiles");
    groupLayout->addWidget(m_stackFiles);
    auto* browsePage = new QWidget(m_stackFiles);
    auto* browseGrid = new QGridLayout(browsePage);
    m_editBranch =
        WithAccessibleTexts(new QLineEdit(browsePage), "branch line edit control", "display branch");
    m_editBranch->setObjectName("m_editBranch");
    m_labelBranch = FormLabel(browsePage, "Branch:", m_editBranch, Qt::AlignRight | Qt::AlignVCenter);
    m_labelBranch->setObjectName("m_labelBranch");
    m_editRepository =
        WithAccessibleTexts(new QLineEdit(browsePage), "repository line edit control", "display repository");
    m_editRepository->setObjectName("m_editRepository");
    m_labelRepository =
        FormLabel(browsePage, "Repository:", m_editRepository, Qt::AlignRight | Qt::AlignVCenter);
    m_labelRepository->setObjectName("m_labelRepository");
    browseGrid->addWidget(m_labelBranch, 0, 0);
    browseGrid->addWidget(m_editBranch, 0, 1);
    browseGrid->addWidget(m_labelRepository, 0, 2);
    browseGrid->addWidget(m_editRepository, 0, 3);
    m_paneDirectoryBrowser = new CMOXDirectoryBrowser(browsePage);
    m_paneDirectoryBrowser->setObjectName("m_paneDirectoryBrowser");
    browseGrid->addWidget(m_paneDirectoryBrowser, 1, 0, 1, 4);
    m_stackFiles->addWidget(browsePage);
    auto* specificPage = new QWidget(m_stackFiles);
    auto* specificLayout = new QVBoxLayout(specificPage);
    specificLayout->setContentsMargins(0, 0, 0, 0);
    m_treewidgetSpecificFiles = WithAccessibleTexts(
        new CMOXTreeWidget(specificPage, false), "specific files tree control", "files to add to the shelf");
    m_treewidgetSpecificFiles->setObjectName("m_treewidgetSpecificFiles");
    // What gets shelved is decided by a row being enabled, not selected, so selection is switched
    // off.
    m_treewidgetSpecificFiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_treewidgetSpecificFiles->setRootIsDecorated(false);
    m_treewidgetSpecificFiles->setHeaderLabels({FormText("Local file"), FormText("Server location")});
    specificLayout->addWidget(m_treewidgetSpecificFiles);
    m_stackFiles->addWidget(specificPage);
    // Page 0 is the browser and page 1 the specific files. slotRecursiveChanged tells the mode
    // from this index, so the page order matters.
    m_stackFiles->setCurrentIndex(0);
    grid->addWidget(m_groupFileSelection, 0, 0, 1, 3);

    m_frameHandleLocal =
        MOXShelfLocalFileSection(this, m_labelHandleLocalFiles, m_comboHandleLocalFiles, m_checkMakeWritable);
    grid->addWidget(m_frameHandleLocal, 1, 0, 1, 3);

    m_checkRecursive = FormCheckBox(this, "R&ecursive", "recursive check box", "add files of sub-folders");
    m_checkRecursive->setObjectName("m_checkRecursive");
    m_buttonOK = MOXRowButton(this, FormText("OK"), "m_buttonOK", FormText("ok push button"),
                              FormText("add the files to the shelf"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, FormText("Cancel"), "m_buttonCancel", FormText("cancel push button"),
                                  FormText("close without shelving"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer, {m_checkRecursive}), 2, 0, 1, 3);

    const QList<QWidget*> order = {m_editBranch,
                                   m_editRepository,
                                   m_treewidgetSpecificFiles,
                                   m_frameHandleLocal,
                                   m_comboHandleLocalFiles,
                                   m_checkMakeWritable,
                                   m_checkRecursive,
                                   m_buttonOK,
                                   m_buttonCancel};
    // setTabOrder links one pair at a time, so the pairs must be chained in sequence: nine widgets
    // take eight calls.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ================================================================ setting up

void CMOXAddToShelfDlg::InitializeCtrls() {
    // OK is disabled before the document test, so a dialog without a document stays open to Cancel
    // only.
    CMOXClientDoc* doc = GetClientDoc();
    m_buttonOK->setEnabled(false);
    if (!doc) return;
    // 1. Icon and read-only fields.
    if (g_ppixmapAddToShelf) setWindowIcon(*g_ppixmapAddToShelf);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, false);
    SetQtWidgetReadOnly(m_editRepository, background, false);
    // 2, 3. Where the shelf's files belong, and where browsing starts.
    FindShelfPlace();
    // 4. The mode.
    if (IsSpecificMode()) {
        // The page is switched before the later slotRecursiveChanged call, which does nothing on
        // page 0.
        m_stackFiles->setCurrentIndex(1);
        // This must precede the filling, which enables the box again as soon as one of the paths
        // is a folder.
        m_checkRecursive->setEnabled(false);
        // The box is still unticked here, so this first pass takes the given files and the top
        // level of given folders only.
        PopulateSpecificFileList();
        connect(m_checkRecursive, &QCheckBox::clicked, this, &CMOXAddToShelfDlg::slotRecursiveChanged);
    } else if (!m_noBranchWorkingDirectory && !m_noMainlineWorkingDirectory) {
        // Skipped when no usable folder was found; m_browsing then stays false and exec shows the
        // message instead.
        InitializeBrowser();
    }
    // 5. Local file options.
    m_frameHandleLocal->Init(FormText("Local file options"), this);
    FillOptionCombo(m_comboHandleLocalFiles, kLocalFileTexts, 3);
    connect(m_comboHandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAddToShelfDlg::slotHandleLocalFilesOptionChanged);
    m_comboHandleLocalFiles->setCurrentIndex(2);
    // Called by hand because currentIndexChanged is not emitted when the index was already 2, and
    // the writable box must match either way.
    slotHandleLocalFilesOptionChanged(2);
    // 6. Buttons.
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    // 7. The user's defaults (read, never written back).
    const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
    // The stored flag is applied after the first pass, so a stored tick causes a second, recursive
    // pass through the next call.
    m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kShelveRecursive));
    // setChecked does not emit clicked, so the slot is called directly to add the sub-folder rows
    // or adjust them.
    slotRecursiveChanged();
    const int32_t option = defaults.GetValue(CMOXDialogDefaults::kShelveLocalFileOpt);
    // Only 0 and 1 are taken over as stored; a value such as 5 or -1 falls back to 2, "Leave local
    // file".
    m_comboHandleLocalFiles->setCurrentIndex(option == 0 || option == 1 ? option : 2);
    m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kShelveMakeWritable));
    // 8. OK and Cancel.
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXAddToShelfDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXAddToShelfDlg::reject);
    // From here OK is enabled by the browser's selection signal or, for specific files, by exec.
    m_buttonOK->setEnabled(false);
}

// Each value still empty is taken from the first shelf file that yields it, so the three can come
// from different files. An empty shelf leaves just what the caller gave.
void CMOXAddToShelfDlg::FindShelfPlace() {
    CMOXClientCacheManager* cache = GetClientDoc()->ClientCache();
    for (uint32_t i = 1; i <= m_shelf.m_files.GetCount(); ++i) {
        // Stops as soon as all three are known; later shelf files are not looked at.
        if (!m_mainline.IsEmpty() && !m_branch.IsEmpty() && !m_workingDirectory.IsEmpty()) break;
        const CMOXShelfFile* file = m_shelf.m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        // The mainline has to be known before the branch, whose name is looked up within it.
        if (m_mainline.IsEmpty()) GetRootFromRepoPath(file->m_repositoryPath, m_mainline);
        if (m_branch.IsEmpty()) {
            // Stored even if the name lookup below returns nothing; the next shelf file then tries
            // again and replaces it.
            m_branchId = file->m_branchID;
            m_branch = BranchName(m_branchId, m_mainline);
        }
        if (m_workingDirectory.IsEmpty() && cache)
            cache->GetLocalWorkingDirectory(file->m_repositoryPath, false, file->m_branchID,
                                            m_workingDirectory);
        // Clearing the folder lets a later shelf file, or FindStartFolder, supply another.
        if (!m_workingDirectory.IsEmpty() && !zq_access(m_workingDirectory, 'r'))
            m_workingDirectory = CZQString();
    }
    // The search runs only when the shelf's files gave no folder. Without a list of local folders
    // neither failure flag is set.
    const std::shared_ptr<CMOXWorkingDirList> folders = LocalFolders();
    if (folders && !m_mainline.IsEmpty() && m_workingDirectory.IsEmpty()) FindStartFolder(*folders);
}

// Leaves either a folder in m_workingDirectory or one of the two flags that InitializeCtrls and
// exec read to keep the dialog from opening.
void CMOXAddToShelfDlg::FindStartFolder(CMOXWorkingDirList& folders) {
    const CZQString start = CZQStringFromQString(
        GetClientDoc()->GetBrowsePathMgr().GetStoredDefaultOpenDir(CMOXBrowsePathMgr::kAddToShelfDlg));
    // Both name and id are needed: the folder search takes the id, while an empty name means that
    // no branch was settled.
    const bool inBranch = !m_branch.IsEmpty() && m_branchId != kNoBranch;
    if (inBranch && !folders.IsWorkingDirectorySetInBranchUsableForAddToShelf(start, m_mainline, m_branchId,
                                                                              m_workingDirectory)) {
        // Returning here keeps the mainline search from offering a folder of some other branch.
        m_noBranchWorkingDirectory = 1;
        return;
    }
    // After the branch's folder was found, the mainline's answer only moves
    // it to the start folder, never into another branch's folder.
    CZQString found;
    if (!folders.IsWorkingDirectorySetInMainlineUsableForAddToShelf(start, m_mainline, found)) {
        m_noMainlineWorkingDirectory = 1;
        return;
    }
    // With branch folder C:\b and start folder C:\b\sub, the answer C:\b\sub replaces C:\b, while
    // C:\other leaves it in place. Without a branch any answer is taken.
    if (!inBranch || found == start) m_workingDirectory = found;
}

void CMOXAddToShelfDlg::InitializeBrowser() {
    m_paneDirectoryBrowser->Init(GetClientDoc(), m_workingDirectory);
    // The two widgets are neighbours in BuildForm's tab order; the browser belongs between them.
    m_paneDirectoryBrowser->FixTabOrder(m_editRepository, m_treewidgetSpecificFiles);
    // Show All Files lists everything; without it only modified files and
    // files the metadata does not record.
    CAdvDynamicArray codes(4);
    // The first five codes are those IsChanged accepts, and 0 is added for the unrecorded files.
    codes.CopyListFromCommaSepString("2,3,4,7,8,0");
    m_paneDirectoryBrowser->SetShowAllOptions(DirectoryBrowserShowDisabled, DirectoryBrowserHide,
                                              DirectoryBrowserShowDisabled, DirectoryBrowserHide, m_mainline,
                                              m_branch, &codes, nullptr);
    // Both fields keep this text until the browser reports a folder with a branch and a
    // repository.
    m_editBranch->setText(kNotAvailable);
    m_editRepository->setText(kNotAvailable);
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalHasValidSelection, m_buttonOK,
            &QPushButton::setEnabled);
    // Recursive has a meaning only for a selected folder, so the box follows the folder selection
    // and starts disabled.
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalHasDirectoryItemSelected, m_checkRecursive,
            &QCheckBox::setEnabled);
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalViewingWorkingDir, this,
            &CMOXAddToShelfDlg::slotViewingWorkingDir);
    // This goes straight to accept, bypassing the OK button; accept checks for an empty list
    // itself.
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalFileDoubleClicked, this,
            &CMOXAddToShelfDlg::accept);
    m_checkRecursive->setEnabled(false);
    // Set last, and only here: BuildFinalFileList and accept take it as the sign that the browser
    // was started.
    m_browsing = true;
}

// A null list and an empty one both mean browsing.
bool CMOXAddToShelfDlg::IsSpecificMode() const { return m_specificPaths && m_specificPaths->GetCount() > 0; }

// Returns null without a document or cache, so callers must test the result. The cast is needed
// because the cache takes a non-const dialog pointer from this const method.
std::shared_ptr<CMOXWorkingDirList> CMOXAddToShelfDlg::LocalFolders() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache ? cache->GetWorkingDirectoriesForLocalMachine(const_cast<CMOXAddToShelfDlg*>(this))
                 : nullptr;
}

// Names this machine as the folder list knows it; empty without a connection.
CZQString CMOXAddToShelfDlg::ThisComputer() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->Comms() ? CMOXConnectionParameters::From(*doc->Comms()).clientDescription
                               : CZQString();
}

// Returns an empty name when the cache or the branch model is missing, and an empty m_branch makes
// Matches accept any branch.
CZQString CMOXAddToShelfDlg::BranchName(uint32_t branchId, const CZQString& mainline) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    CMOXBranchTreeModel* model = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return model ? model->FindBranchNameByID(branchId, mainline) : CZQString();
}

// ================================================================ specific files

void CMOXAddToShelfDlg::PopulateSpecificFileList() {
    // The list is filled in passes: first the given files and the top level of folders, then the
    // sub-folders once Recursive is on. The two flags keep a later pass from adding a row twice.
    if (m_populated && m_populatedRecursively) return;
    // One reader is shared across the loop, so files listed next to each other in a folder read
    // its metadata once.
    std::unique_ptr<CMOXCachedClientHiddenFile> metadata;
    for (uint32_t i = 1; i <= m_specificPaths->GetCount(); ++i) {
        const CZQString* path = m_specificPaths->GetStringAt(i);
        if (!path) continue;
        const QFileInfo info(ToQString(*path));
        // A path that no longer exists is passed over and the rest go on.
        if (!info.exists()) continue;
        if (info.isDir()) {
            // Folders are walked again on the recursive pass, since their sub-folders are added
            // then; the walk skips the top-level files it already has.
            PopulateSpecificFileListInDir(info.absoluteFilePath(), false);
            // One folder among the paths is enough to offer Recursive; with files alone the box
            // stays disabled.
            m_checkRecursive->setEnabled(true);
            continue;
        }
        // Single files belong to the first pass only.
        if (!m_populated) PopulateSpecificFile(info, *path, metadata);
    }
    m_treewidgetSpecificFiles->header()->resizeSections(QHeaderView::ResizeToContents);
    m_populated = true;
    // Uses the same test as the folder walk, so the flag says whether sub-folders were really
    // visited.
    m_populatedRecursively = m_checkRecursive->isEnabled() && m_checkRecursive->isChecked();
}

// Finds the server location in one of two ways: from the folder's metadata or, without a metadata
// file, from the working directory mapped above it. A file of another branch or mainline gets no
// row.
void CMOXAddToShelfDlg::PopulateSpecificFile(const QFileInfo& info, const CZQString& path,
                                             std::unique_ptr<CMOXCachedClientHiddenFile>& metadata) {
    const CZQString folder = Native(info.absolutePath());
    const CZQString name = CZQStringFromQString(info.fileName());
    // For a/x, a/y, b/z this makes two readers, one for each folder; in the order a/x, b/z, a/y it
    // makes three.
    if (!metadata || !metadata->IsForWorkingDir(folder))
        metadata = std::make_unique<CMOXCachedClientHiddenFile>(folder, false, 0);
    Source source;
    source.baseFolder = folder;
    if (metadata->DoesHiddenFileExist()) {
        metadata->GetMOXBranchAndRepository(source.branch, source.repository);
        if (!Matches(source.branch, source.repository)) return;
        uint64_t crc = 0;
        // A file the metadata does not record goes straight to a row. A recorded one must have
        // readable info and differ from it.
        if (metadata->DoesFileExist(name)) {
            if (!metadata->GetMOXFileInfo(name, crc)) return;
            if (!IsChanged(CMOXClientDoc::GetLocalFileDifferences(
                    metadata.get(), Native(info.absoluteFilePath()), kCompareByTimestampAndCRC, false)))
                return;
        }
        source.metadata = metadata.get();
        AddRow(ToQString(path), Joined(source.repository, name), info, source, false);
        return;
    }
    const std::shared_ptr<CMOXWorkingDirList> folders = LocalFolders();
    if (!folders) return;
    CZQString normalised = folder;
    // Normalised before the lookup, and the length comparison further down relies on the same
    // form.
    CMOXWorkingDirList::NormalizeWorkingDir(normalised);
    const CMOXWorkingDirListObj* mapping =
        folders->FindMOXWorkingDirListObjByLocalPath(normalised, ThisComputer());
    if (!mapping) return;
    source.repository = mapping->m_repositoryPath;
    CZQString mappedMainline;
    // The branch name is looked up in the mapping's own mainline, as m_mainline may be empty or
    // different at this point.
    GetRootFromRepoPath(source.repository, mappedMainline);
    source.branch = BranchName(mapping->m_branchId, mappedMainline);
    if (!Matches(source.branch, source.repository)) return;
    CZQString serverFolder = source.repository;
    if (normalised.GetLength() > mapping->m_localDirectory.GetLength()) {
        const CZQString rest =
            SlashTrimmed(CZQString(normalised.GetSafeStringPtr() + mapping->m_localDirectory.GetLength()));
        if (!rest.IsEmpty()) serverFolder = Joined(serverFolder, rest);
    }
    // The base folder is the mapping's top, not the file's own folder, because source.repository
    // also names that top; the two must stay a pair.
    source.baseFolder = mapping->m_localDirectory;
    AddRow(ToQString(path), Joined(serverFolder, name), info, source, false);
}

// Calls itself for sub-folders with recursing set, which marks their rows and decides in which
// pass they are added.
void CMOXAddToShelfDlg::PopulateSpecificFileListInDir(const QString& folder, bool recursing) {
    const QFileInfo folderInfo(folder);
    const std::shared_ptr<CMOXWorkingDirList> folders = LocalFolders();
    if (!folderInfo.isDir() || !GetClientDoc() || !folders) return;
    const CZQString native = Native(folder);
    // Outside a valid working directory of this computer the walk ends, sub-folders included.
    if (!folders->IsValidWorkingDirectory(native, ThisComputer())) return;
    const bool recursive = m_checkRecursive->isEnabled() && m_checkRecursive->isChecked();
    // Lives until this call returns, which covers every row built from it; each sub-folder makes
    // its own.
    CMOXCachedClientHiddenFile metadata(native, false, 0);
    const bool hasMetadata = metadata.DoesHiddenFileExist();
    Source source;
    source.baseFolder = native;
    if (hasMetadata) {
        metadata.GetMOXBranchAndRepository(source.branch, source.repository);
        source.metadata = &metadata;
    }
    // Held as a flag instead of returning, because sub-folders of a folder that does not match may
    // still match.
    const bool mismatch = !Matches(source.branch, source.repository);
    // A sub-folder without metadata ends the walk on that path; only the given folder itself may
    // lack it.
    if (!hasMetadata && recursing) return;
    // Symbolic links are left out, so a link to a parent folder does not send the walk round in
    // circles.
    const QDir::Filters filters =
        (recursive ? QDir::Files | QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    // With folders last, a folder's own files are listed before those of its sub-folders.
    const QFileInfoList entries = QDir(folder).entryInfoList(filters, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() || mismatch) {
            // The descent needs all three conditions; once the sub-folders are in the list, no
            // further pass goes down again.
            if (entry.isDir() && recursive && !m_populatedRecursively && hasMetadata)
                PopulateSpecificFileListInDir(entry.absoluteFilePath(), true);
            continue;
        }
        // On the first pass this lets top-level files through. On the recursive pass m_populated
        // is already set, so only files of sub-folders get past.
        if (!((!recursing && !m_populated) || (recursing && !m_populatedRecursively))) continue;
        const CZQString name = CZQStringFromQString(entry.fileName());
        uint64_t crc = 0;
        // Only a recorded file found unchanged is dropped here; one that is unrecorded, or whose
        // info cannot be read, goes on to a row.
        if (hasMetadata && metadata.DoesFileExist(name) && metadata.GetMOXFileInfo(name, crc) &&
            !IsChanged(CMOXClientDoc::GetLocalFileDifferences(&metadata, Native(entry.absoluteFilePath()),
                                                              kCompareByTimestampAndCRC, false)))
            continue;
        AddRow(QDir::toNativeSeparators(entry.absoluteFilePath()), Joined(source.repository, name), entry,
               source, recursing);
    }
}

// An empty m_branch or m_mainline accepts anything, so the first row added settles the place for
// those that follow. The flags set on a mismatch are read by exec only when no row was added.
bool CMOXAddToShelfDlg::Matches(const CZQString& branch, const CZQString& repository) {
    if (!m_branch.IsEmpty() && m_branch != branch) {
        // The branch is tested first, so a file wrong in both respects sets this flag alone.
        m_differentBranch = 1;
        return false;
    }
    if (!m_mainline.IsEmpty() && !InMainline(repository)) {
        m_differentMainline = 1;
        return false;
    }
    return true;
}

bool CMOXAddToShelfDlg::InMainline(const CZQString& repository) const {
    const std::string r = repository.GetSafeStringPtr(), m = m_mainline.GetSafeStringPtr();
    // The '/' test keeps out names that merely begin alike: for mainline "main", "main/app"
    // passes, while "mainline/app" has 'l' at position 4 and fails. The comparison is
    // case-sensitive.
    return r == m || (r.size() > m.size() && r.compare(0, m.size(), m) == 0 && r[m.size()] == '/');
}

void CMOXAddToShelfDlg::AddRow(const QString& shown, const CZQString& serverLocation, const QFileInfo& info,
                               const Source& source, bool recursive) {
    // The browser pane builds the entry for specific files too, so it must exist although its page
    // is not shown. A null result still gets a visible row, which the final list skips.
    CMOXFileListObj* entry = m_paneDirectoryBrowser->BuildMOXFileListObjFromQFileInfo(
        info, source.repository, source.baseFolder, source.metadata, true);
    // No pointer is kept because the tree owns the row from its constructor on.
    new ShelfFileRow(m_treewidgetSpecificFiles,
                     {ToShownQText(CZQStringFromQString(shown), false), ToShownQString(serverLocation)}, entry,
                     recursive);
    // When the shelf gave no place, the first row fixes it, and Matches holds later files to it.
    if (m_mainline.IsEmpty()) GetRootFromRepoPath(source.repository, m_mainline);
    if (m_branch.IsEmpty()) m_branch = source.branch;
}

void CMOXAddToShelfDlg::slotRecursiveChanged() {
    // While browsing there are no rows to adjust; the tick is read when the final list is built.
    if (m_stackFiles->currentIndex() != 1) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    const bool on = m_checkRecursive->isEnabled() && m_checkRecursive->isChecked();
    // The sub-folders are read at the first tick only; later clicks just switch the existing rows
    // on and off.
    if (m_checkRecursive->isChecked() && !m_populatedRecursively) PopulateSpecificFileList();
    for (int i = 0; i < m_treewidgetSpecificFiles->topLevelItemCount(); ++i) {
        // The cast relies on AddRow being the one place that puts items in this tree.
        auto* row = static_cast<ShelfFileRow*>(m_treewidgetSpecificFiles->topLevelItem(i));
        // Rows are disabled instead of removed, so ticking the box again needs no new walk over
        // the disk.
        if (row->m_recursive) row->setDisabled(!on);
    }
}

// ================================================================ other slots

void CMOXAddToShelfDlg::slotViewingWorkingDir(const QString& branch, const QString& repository) {
    // A half-known place is shown as unknown: a branch without a repository gives N/A in both
    // fields.
    const bool both = !branch.isEmpty() && !repository.isEmpty();
    m_editBranch->setText(both ? ToShownQString(CZQStringFromQString(branch)) : kNotAvailable);
    m_editRepository->setText(both ? ToShownQString(CZQStringFromQString(repository)) : kNotAvailable);
}

void CMOXAddToShelfDlg::slotHandleLocalFilesOptionChanged(int index) {
    // Index 2 leaves the local file as it is, so there is nothing to make writable.
    m_checkMakeWritable->setEnabled(index != 2);
}

// ================================================================ running

int CMOXAddToShelfDlg::exec() {
    // Stays empty when no reason was recorded; the dialog is then refused without a message.
    CZQString text;
    if (IsSpecificMode()) {
        if (m_treewidgetSpecificFiles->topLevelItemCount() > 0) {
            // No selection signal exists in this mode, so having rows is what enables OK.
            m_buttonOK->setEnabled(true);
            return CMOXDialog::exec();
        }
        // If both flags were set by different files, the mainline is the reason told.
        if (m_differentMainline)
            text = kInDifferentMainline;
        else if (m_differentBranch)
            text = kDifferentBranch;
    } else if (m_noBranchWorkingDirectory) {
        // The shown name is a temporary that lives until the call ends, long enough for its
        // pointer to be formatted.
        text.Format(1024, kNoBranchFolder, ZQShownName(m_branch).GetSafeStringPtr());
    } else if (m_noMainlineWorkingDirectory) {
        text.Format(1024, kNoMainlineFolder, ZQShownName(m_mainline).GetSafeStringPtr());
    } else {
        return CMOXDialog::exec();
    }
    // The parent carries the message because this dialog itself has not been shown.
    if (!text.IsEmpty()) VRMessageBox(text, parentWidget(), QMessageBox::Warning, g_ppixmapAddToShelf);
    return Rejected;
}

void CMOXAddToShelfDlg::BuildFinalFileList() {
    // Emptied first so that pressing OK again after a refusal does not list files twice.
    m_finalList.EmptyListAndDeleteContents();
    // Rows exist only in specific mode. Without them and without a started browser the list stays
    // empty, which accept reports.
    if (!m_branch.IsEmpty() && m_treewidgetSpecificFiles->topLevelItemCount() > 0) {
        BuildFinalFileListSpecific();
        return;
    }
    if (!m_browsing) return;
    CMOXClientDoc* doc = GetClientDoc();
    // May be null without a cache; it is then passed on as null.
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc && doc->ClientCache() ? doc->ClientCache()->GetMainlineOptions(m_mainline, true, this) : nullptr;
    // accept compares m_branch before and after this call to notice a selection from another
    // branch.
    m_paneDirectoryBrowser->GetSelectedShelvableFiles(
        m_checkRecursive->isEnabled() && m_checkRecursive->isChecked(), false, options.get(), m_branch,
        m_finalList);
}

void CMOXAddToShelfDlg::BuildFinalFileListSpecific() {
    for (int i = 0; i < m_treewidgetSpecificFiles->topLevelItemCount(); ++i) {
        const auto* row = static_cast<const ShelfFileRow*>(m_treewidgetSpecificFiles->topLevelItem(i));
        // The final list deletes its contents when emptied, so it gets clones and the rows keep
        // their own entries.
        if (!row->isDisabled() && row->m_entry)
            m_finalList.AddMOXFileListObjToList(row->m_entry->Clone(), false, false);
    }
}

void CMOXAddToShelfDlg::accept() {
    // 1, 2. The branch before, and the files.
    const CZQString remembered = m_branch;
    // The branch has to be copied before this call, since the comparison below needs the value
    // from before the list was built.
    BuildFinalFileList();
    // 3. Nothing to shelve.
    if (m_finalList.GetCount() == 0) {
        VRMessageBox(kNoFiles, this, QMessageBox::NoIcon);
        // With nothing to shelve the dialog closes as rejected, unlike the refusals below, which
        // leave it open.
        reject();
        return;
    }
    // 4, 5. Every file in the mainline, and the shelf's branch kept.
    const char* refusal = nullptr;
    // Stops at the first file outside the mainline; one is enough to refuse the whole list.
    for (uint32_t i = 1; !refusal && i <= m_finalList.GetCount(); ++i) {
        const CMOXFileListObj* entry = m_finalList.FetchMOXFileListObjAt(i);
        if (entry && !InMainline(entry->m_repositoryPath)) refusal = kFromDifferentMainline;
    }
    // An empty remembered branch means none was settled before, so whatever the selection brought
    // is accepted.
    if (!refusal && !remembered.IsEmpty() && remembered != m_branch) refusal = kDifferentBranch;
    if (refusal) {
        // With a shelf on "dev" and a selection from "rel", m_branch goes back to "dev". Left at
        // "rel", it would be the remembered branch at the next OK and the same files would pass.
        m_branch = remembered;
        m_finalList.EmptyListAndDeleteContents();
        VRMessageBox(refusal, this, QMessageBox::Warning, g_ppixmapAddToShelf);
        // The dialog stays open so that another selection can be made.
        return;
    }
    // 6, 7. The local-file choice, and the upload.
    const QString choice = m_comboHandleLocalFiles->currentText();
    // At most one of the two flags is expected to hold; when neither text matches, both are false
    // and the local file is left alone.
    const bool original =
        choice.compare(ToQString(g_zqstringGetOriginalFileOverwrite), Qt::CaseInsensitive) == 0;
    const bool latest = choice.compare(ToQString(g_zqstringGetTipFileOverwrite), Qt::CaseInsensitive) == 0;
    const uint8_t status = CMOXShelveFilesDlg::AddFilesToShelf(
        this, GetClientDoc(), m_shelf.GetDBRecordID(), CZQString(), m_branch, m_mainline, &m_finalList,
        original, latest, m_checkMakeWritable->isChecked(), m_shelved);
    // 8. The folder browsed is remembered whatever the outcome.
    if (m_browsing && GetClientDoc())
        GetClientDoc()->GetBrowsePathMgr().SaveDirSelectionIfNeeded(
            CMOXBrowsePathMgr::kAddToShelfDlg, ToQString(m_workingDirectory),
            ToQString(m_paneDirectoryBrowser->CurrentDirectory()));
    // 9. Closed when it worked or was cancelled; the engine reported the rest.
    if (status == kCmdStatusOK || status == kCmdStatusCancelled) done(Accepted);
}

// ================================================================ layout

void CMOXAddToShelfDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameHandleLocal),
             CMOXLayoutPart::Browser(m_paneDirectoryBrowser)};
}
