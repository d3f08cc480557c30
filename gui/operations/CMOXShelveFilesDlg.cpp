/*
 * Puts local files on a shelf, either from a list the caller gives or from a whole repository.
 * exec() thins an unchecked list first and does not open the form when nothing is left. accept()
 * then settles the final m_files, creates the shelf if "<New shelf>" is chosen, and passes both to
 * AddFilesToShelf, which works from its arguments alone. Thinning writes the working folder into
 * each server file it keeps, and the upload builds local paths from that folder. The upload feeds
 * a CMOXShelving run entry by entry; the run calls back to report replies, ask about replacing and
 * check for a cancel.
 */
#include "gui/operations/CMOXShelveFilesDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXShelving.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXShelf.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The record ID of something the server does not have. It marks new files, unknown repositories
// and a shelf known by its name alone.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Stays at row 0 without data behind it, which is how CurrentShelf tells it from a real shelf.
constexpr const char* kNewShelf = "<New shelf>";
constexpr const char* kNoFiles = "There are no files to shelve.";
constexpr const char* kErrorShelving = "Error shelving files: ";

// Why a send brought no answer, and the files it left unanswered, one a line.
CZQString UnansweredText(const CMOXShelvingEvent& event) {
    // The event's own text goes first; the default text of its status stands in for an empty one,
    // so that the paths are not shown without a reason.
    CZQString text = event.text;
    if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, text);
    for (const CZQString& path : event.unanswered) {
        text.Append("\n");
        text.Append(CZQStringFromQString(ToShownQText(path, false)));
    }
    return text;
}
// The order matters: index 2, leaving the file alone, is tested by number in the slot and in
// InitializeCtrls. accept() recognises the first two by their shown text, so a rewording has to
// match the g_zqstring texts it compares with.
const char* const kLocalFileTexts[3] = {"Get original version", "Get latest version", "Leave local file"};
// Stands in for a null list, so that the list form has an m_files, if an empty one.
const CMOXFileList kNoList;

// A local file compared with its version: modified (2, 3, 4), 7, or old and
// modified (8).
bool IsShelvableDifference(int32_t result) {
    // With any other result, for example 1 or 5, CanShelveLocalFile drops the file.
    return result == 2 || result == 3 || result == 4 || result == 7 || result == 8;
}

// The metadata reader pointed at folder: a reader of another folder is
// replaced (not loaded in advance).
void PointReader(CMOXCachedClientHiddenFile*& reader, const CZQString& folder) {
    // Neighbouring entries of one folder share a reader, so a list grouped by folder makes one
    // reader per folder. The caller starts with null and deletes the last reader itself.
    if (reader && reader->IsForWorkingDir(folder)) return;
    delete reader;
    reader = new CMOXCachedClientHiddenFile(folder, false, 0);
}

// A repository's working directory as its record carries it (the repository
// tree's check-out location first); a file's, as the thinning set it.
CZQString LocalFolderOf(const CMOXFileListObj& entry) {
    if (entry.IsRepository()) return MOXRepositoryWorkingDir(entry);
    // Empty when the entry was given no folder.
    return entry.GetCheckoutWorkDir() ? *entry.GetCheckoutWorkDir() : CZQString();
}

// The local path of an entry: its local folder joined with its name (a
// leading "/" dropped); false when the name leaves the folder.
bool LocalPathOf(const CMOXFileListObj& entry, CZQString& path) {
    // The slash has to go for the name to count as relative: "/src/a.c" becomes "src/a.c" below
    // the local folder.
    CZQString name = entry.m_name;
    if (name.GetLength() > 0 && name.GetSafeStringPtr()[0] == '/')
        name = CZQString(name.GetSafeStringPtr() + 1);
    return ZQJoinInsideFolder(LocalFolderOf(entry), name, path);
}

bool IsReadableFile(const CZQString& path) {
    // Folders fail here as well as missing and unreadable files.
    const QFileInfo info(ToQString(path));
    return info.isFile() && info.isReadable();
}

// The shelved file of one entry (step 5 of a file); split is set when its
// name held a path.
CMOXShelvingFile ShelvedFileOf(const CMOXFileListObj& entry, const CZQString& localPath, bool& split) {
    CMOXShelvingFile file;
    file.repositoryPath = entry.m_repositoryPath;
    // Either slash counts. For "sub\a.txt" the name is first turned into "sub/a.txt", then its
    // path part goes to relativePath and "a.txt" to fileName. The entry itself is not changed.
    split = entry.m_name.ReverseFind('/') >= 0 || entry.m_name.ReverseFind('\\') >= 0;
    if (split) {
        CZQString name = entry.m_name;
        name.ReplaceChar('\\', '/');
        GetPathFromFullRepoPath(name, file.relativePath, false);
        GetFilenameFromFullRepoPath(name, file.fileName);
    } else {
        file.fileName = entry.m_name;
    }
    // The version the list gave; AddFilesToShelf replaces it when the folder's metadata records
    // one.
    file.version = entry.m_version;
    file.localFile = localPath;
    return file;
}

// The file-type rule: Auto Detect looks at the local file, and a Mac binary
// takes the type the mainline gives its name.
int32_t FileTypeFor(const CMOXFileListObj& entry, const CZQString& localPath,
                    const CMOXMainlineOptions* options) {
    // A type that is already known is returned as it is, without opening the local file.
    int32_t type = entry.m_fileType;
    if (type != kMOXFileTypeAutoDetect) return type;
    type = CheckMacFileType(localPath);
    if (type == kMOXFileTypeMacBinary && options) {
        const int32_t mapped = options->GetFileTypeForFile(localPath);
        // A mapped type below 2 is ignored and the file stays a Mac binary, as it also does
        // without mainline options.
        if (mapped >= 2) type = mapped;
    }
    return type;
}

}  // namespace

// ================================================================ dialog

CMOXShelveFilesDlg::CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                       const CMOXBranch* branch, bool preChecked, const CMOXFileList* files,
                                       bool showViewOption, const CMOXShelf* presetShelf)
    : CMOXShelveFilesDlg(parent, doc, mainline, branch, nullptr, files ? files : &kNoList, preChecked,
                         showViewOption, presetShelf) {}

// The repository form passes no list, so m_files stays null until OK is pressed and
// BuildFinalFileList fills it.
CMOXShelveFilesDlg::CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                       const CMOXBranch* branch, const CMOXFileListObj* repository,
                                       bool showViewOption, const CMOXShelf* presetShelf)
    : CMOXShelveFilesDlg(parent, doc, mainline, branch, repository, nullptr, false, showViewOption,
                         presetShelf) {}

// The other two constructors end here. With a repository the files are found at OK; without one
// the copied list is what gets shelved.
CMOXShelveFilesDlg::CMOXShelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                       const CMOXBranch* branch, const CMOXFileListObj* repository,
                                       const CMOXFileList* files, bool preChecked, bool showViewOption,
                                       const CMOXShelf* presetShelf)
    : CMOXDialog(doc, kMOXDialogType_ShelveFilesDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_repository(repository),
      m_preChecked(preChecked) {
    // The list form holds a copy of the caller's list.
    if (files) m_files = std::make_unique<CMOXFileList>();
    // List positions start at 1. Copies are needed because CanShelveLocalFile writes a working
    // folder into the entries it accepts, and the caller's list must not change.
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i)
        if (const CMOXFileListObj* entry = files->FetchMOXFileListObjAt(i))
            m_files->AddMOXFileListObjToList(entry->Clone(), false, false);
    BuildForm();
    InitializeCtrls(showViewOption, presetShelf);
}

CMOXShelveFilesDlg::~CMOXShelveFilesDlg() = default;

// Makes and places the widgets without filling them; InitializeCtrls needs them all in place. The
// dialog owns them through Qt's parent links.
void CMOXShelveFilesDlg::BuildForm() {
    setObjectName("ShelveFiles");
    setWindowTitle(FormText("Shelve Files"));
    resize(584, 459);
    auto* grid = new QGridLayout(this);
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "branch line edit control", "display branch");
    m_editBranch->setObjectName("m_editBranch");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight | Qt::AlignVCenter);
    m_editFiles = WithAccessibleTexts(new QLineEdit(this), "files line edit control", "display files");
    m_editFiles->setObjectName("m_editFiles");
    m_labelFiles = FormLabel(this, "Files:", m_editFiles, Qt::AlignRight | Qt::AlignVCenter);
    m_comboShelf =
        WithAccessibleTexts(new CMOXComboBox(this), "shelf combo box", "select shelf to add files");
    m_comboShelf->setObjectName("m_comboShelf");
    m_labelShelf = FormLabel(this, "Shelf:", m_comboShelf, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 2);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1, 1, 2);
    grid->addWidget(m_labelShelf, 2, 0);
    grid->addWidget(m_comboShelf, 2, 1);
    auto* spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    grid->addItem(spacer, 2, 2);
    // The room the spacer and the gap take to the right of the combo. The files field above spans
    // both columns, so AdjustComboMaxSize subtracts this from its width to find what the combo may
    // use.
    m_comboReserve = spacer->sizeHint().width() + grid->horizontalSpacing();

    m_groupShelf = new QGroupBox(FormText("Details"), this);
    m_groupShelf->setObjectName("m_groupShelf");
    m_groupShelf->setFocusPolicy(Qt::NoFocus);
    auto* groupLayout = new QVBoxLayout(m_groupShelf);
    m_paneShelfDetails = new CMOXShelfDetailsPane(m_groupShelf);
    m_paneShelfDetails->setFocusPolicy(Qt::NoFocus);
    groupLayout->addWidget(m_paneShelfDetails);
    grid->addWidget(m_groupShelf, 3, 0, 1, 3);

    // The section makes the label, combo and check box and hands them back through the three
    // members; its frame still needs the Init call in InitializeCtrls.
    m_frameHandleLocal =
        MOXShelfLocalFileSection(this, m_labelHandleLocalFiles, m_comboHandleLocalFiles, m_checkMakeWritable);
    grid->addWidget(m_frameHandleLocal, 5, 0, 1, 3);

    m_checkViewShelvesAfter = new QCheckBox(FormText("View Shelves window after shelving files"), this);
    m_checkViewShelvesAfter->setObjectName("m_checkViewShelvesAfter");
    grid->addWidget(m_checkViewShelvesAfter, 6, 0, 1, 3);

    m_checkRecursive = FormCheckBox(this, "Recursive", "recursive check box", "recurisive");
    m_checkRecursive->setObjectName("m_checkRecursive");
    m_buttonOK = MOXRowButton(this, FormText("OK"), "m_buttonOK", FormText("ok push button"),
                              FormText("save and shelve files"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, FormText("Cancel"), "m_buttonCancel", FormText("cancel push button"),
                                  FormText("cancel shelving files"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer, {m_checkRecursive}), 7, 0, 1, 3);

    const QList<QWidget*> order = {m_editBranch,
                                   m_editFiles,
                                   m_comboShelf,
                                   m_groupShelf,
                                   m_paneShelfDetails,
                                   m_frameHandleLocal,
                                   m_comboHandleLocalFiles,
                                   m_checkMakeWritable,
                                   m_checkViewShelvesAfter,
                                   m_checkRecursive,
                                   m_buttonOK,
                                   m_buttonCancel};
    // Links each widget to the one before it, so the list above is the tab order and a new control
    // has to be entered there at its place.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The order of the steps matters: the details pane is set up before a shelf can be shown in it,
// and signals are connected after the combo is filled but before the starting row is chosen.
void CMOXShelveFilesDlg::InitializeCtrls(bool showViewOption, const CMOXShelf* presetShelf) {
    // 1. Icon and read-only fields.
    if (g_ppixmapAddToShelf) setWindowIcon(*g_ppixmapAddToShelf);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    // 2, 3. Branch and files.
    if (m_branch) m_editBranch->setText(ToShownQString(m_branch->m_name));
    // Named files have nothing to recurse into, so the box is hidden; its state is read only in
    // the repository form.
    if (m_files && m_files->GetCount() > 0) {
        PopulateFileListToEditor(m_files.get(), m_editFiles);
        m_checkRecursive->hide();
    } else if (m_repository) {
        m_editFiles->setText(ToShownQString(m_repository->m_repositoryPath));
    }
    // 4, 5. The details pane and "<New shelf>".
    CMOXClientDoc* doc = GetClientDoc();
    m_paneShelfDetails->Init(doc, CMOXShelfDetailsPane::ViewModeShelveToNewShelf);
    m_comboShelf->clear();
    m_comboShelf->addItem(FormText(kNewShelf));
    m_comboShelf->setCurrentIndex(0);
    // Measured while "<New shelf>" is the only row. This becomes the lower limit, and
    // AdjustComboMaxSize does not go below it when long shelf names need more room than there is.
    m_comboShelf->setMinimumWidth(m_comboShelf->GetWidthHint());
    // 6. The user's own shelves of the branch, by name.
    int chosen = 0;
    // Without a document, connection or branch, the combo offers a new shelf and nothing else.
    if (doc && doc->Comms() && m_branch) {
        CMOXShelfList* shelves = nullptr;
        const uint8_t status =
            doc->Comms()->GetShelfList(m_branch->GetMainlineName(), m_branch->m_name, false, false, shelves);
        // On success the dialog owns the returned list; on failure a list that came back all the
        // same is deleted. A failed listing shows no message here and leaves the combo with "<New
        // shelf>".
        m_shelves.reset(status == kCmdStatusOK ? shelves : nullptr);
        if (status != kCmdStatusOK) delete shelves;
    }
    if (m_shelves) {
        // Sorted before the rows are made, so the combo shows the list's order.
        m_shelves->Sort();
        for (uint32_t i = 1; i <= m_shelves->GetCount(); ++i) {
            CMOXShelf* shelf = m_shelves->FetchMOXShelfAtNonConst(i);
            if (!shelf) continue;
            // The row keeps a plain pointer into m_shelves, so that list has to live, with its
            // shelves unreplaced, for as long as the rows are used.
            AddShownName(*m_comboShelf, shelf->m_name, QVariant::fromValue(static_cast<void*>(shelf)));
            const int row = m_comboShelf->count() - 1;
            m_comboShelf->setItemData(row, ToShownQText(shelf->m_description, true), Qt::ToolTipRole);
            // Compared by record ID, since the preset is a different object from the one just
            // listed. A preset that is not in the list leaves row 0 chosen.
            if (presetShelf && presetShelf->GetDBRecordID() == shelf->GetDBRecordID()) chosen = row;
        }
    }
    // 7. Choosing a shelf shows it.
    connect(m_comboShelf, QOverload<int>::of(&CMOXComboBox::currentIndexChanged), this,
            &CMOXShelveFilesDlg::slotShelfChanged);
    // Moving to a listed shelf fires the signal, and the slot shows its details. With row 0 the
    // index does not change and no signal comes, but the pane is already in new-shelf mode from
    // Init.
    m_comboShelf->setCurrentIndex(chosen);
    m_comboShelf->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A first limit, in force until the combo is visible and AdjustComboMaxSize can measure the
    // real room.
    m_comboShelf->setMaximumWidth(400);
    // 8. The view option.
    if (!showViewOption) {
        m_checkViewShelvesAfter->setChecked(false);
        m_checkViewShelvesAfter->hide();
    }
    // 9, 10. Local file options.
    m_frameHandleLocal->Init(FormText("Local file options"), this);
    FillOptionCombo(m_comboHandleLocalFiles, kLocalFileTexts, 3);
    connect(m_comboHandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXShelveFilesDlg::slotHandleLocalFilesOptionChanged);
    m_comboHandleLocalFiles->setCurrentIndex(2);
    // Called directly so that the writable box is right even if setting the index changed nothing
    // and gave no signal.
    slotHandleLocalFilesOptionChanged(2);
    // 11. The user's defaults.
    if (doc) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kShelveRecursive));
        m_checkViewShelvesAfter->setChecked(defaults.GetFlag(CMOXDialogDefaults::kShelveViewShelvesAfter));
        const int32_t option = defaults.GetValue(CMOXDialogDefaults::kShelveLocalFileOpt);
        // A stored value other than 0 or 1, for example 7 or -1, falls back to leaving the local
        // file alone. A change of index also runs the slot, which enables the writable box for 0
        // and 1.
        m_comboHandleLocalFiles->setCurrentIndex(option == 0 || option == 1 ? option : 2);
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kShelveMakeWritable));
    }
    // 12. Buttons.
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXShelveFilesDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXShelveFilesDlg::reject);
    // 13. Width from the size hint at the first show; focus on the name.
    m_horizontalResizeMode = kResizeSizeHint;
    m_paneShelfDetails->setFocusOnNameControl();
}

// Null means "<New shelf>", whose row has no data. Any other pointer belongs to m_shelves and must
// not be deleted by the caller.
CMOXShelf* CMOXShelveFilesDlg::CurrentShelf() const {
    return static_cast<CMOXShelf*>(m_comboShelf->currentData().value<void*>());
}

void CMOXShelveFilesDlg::slotShelfChanged() {
    // Cleared first, so that nothing of the shelf shown before stays in the pane when the mode
    // changes.
    m_paneShelfDetails->ClearDetails();
    if (const CMOXShelf* shelf = CurrentShelf()) {
        m_paneShelfDetails->SetViewMode(CMOXShelfDetailsPane::ViewModeShelveToExistingShelf);
        m_paneShelfDetails->SetShelfToDialog(m_mainline, *shelf);
    } else {
        m_paneShelfDetails->SetViewMode(CMOXShelfDetailsPane::ViewModeShelveToNewShelf);
        m_paneShelfDetails->m_editName->deselect();
    }
    AdjustComboMaxSize();
}

void CMOXShelveFilesDlg::AdjustComboMaxSize() {
    // Before the form is shown the files field has no laid out width to measure.
    if (!m_comboShelf->isVisible()) return;
    // The combo gets the width it asks for, up to the room beside the reserve. With a hint of 300,
    // a files field of 200 and a reserve of 46 the limit is 154; a minimum of 160 would raise it
    // to 160.
    const int width = std::min(m_comboShelf->GetWidthHint(), m_editFiles->width() - m_comboReserve);
    m_comboShelf->setMaximumWidth(std::max(width, m_comboShelf->minimumWidth()));
}

void CMOXShelveFilesDlg::resizeEvent(QResizeEvent* event) {
    // Only growth calls for a new limit; when the form narrows, the combo keeps the one it has.
    if (event->size().width() > m_lastWidth) AdjustComboMaxSize();
    m_lastWidth = event->size().width();
    CMOXDialog::resizeEvent(event);
}

void CMOXShelveFilesDlg::slotHandleLocalFilesOptionChanged(int index) {
    // Index 2 leaves the local file as it is, so there is no fetched file to make writable.
    m_checkMakeWritable->setEnabled(index != 2);
}

bool CMOXShelveFilesDlg::ViewShelfOptionChecked(CZQString& name) const {
    const CMOXShelf* shelf = CurrentShelf();
    // A shelf that accept() has just made is not added to the combo, so its name is read from the
    // name field. name is filled in whether or not the box is ticked.
    name = shelf ? shelf->m_name : CZQStringFromQString(m_paneShelfDetails->m_editName->text());
    return m_checkViewShelvesAfter->isChecked();
}

// Looks for something to shelve before the form is shown, so the user does not fill it in for
// nothing.
int CMOXShelveFilesDlg::exec() {
    bool any = false;
    {
        // The inner block ends the wait cursor before the message appears.
        CVRChangeCursor wait(Qt::WaitCursor);
        any = DoesShelvableFileExist();
    }
    if (!any) {
        // Shown over the parent window, since this dialog is not on screen yet.
        VRMessageBox("None of the selected files are valid for shelving.", parentWidget(),
                     QMessageBox::Information, g_ppixmapAddToShelf);
        return Rejected;
    }
    return CMOXDialog::exec();
}

bool CMOXShelveFilesDlg::DoesShelvableFileExist() {
    // Taken on trust here: a repository's files are listed at OK, once the recursive box has its
    // final state.
    if (m_repository) return true;
    // A list marked as checked is not thinned, so its entries have to bring their own working
    // folders; the upload finds the local files through them.
    if (!m_preChecked) ThinFileList();
    return m_files && m_files->GetCount() > 0;
}

// One reader serves the whole walk, and each repository entry points it at the folder for the
// files that follow. In the order repository A, a1, repository B, b1, the file a1 is compared in
// A's folder and b1 in B's. A server file with no repository entry before it is dropped.
void CMOXShelveFilesDlg::ThinFileList() {
    if (!m_files) return;
    auto kept = std::make_unique<CMOXFileList>();
    CMOXCachedClientHiddenFile* reader = nullptr;
    for (uint32_t i = 1; i <= m_files->GetCount(); ++i) {
        CMOXFileListObj* entry = m_files->FetchMOXFileListObjAt(i);
        if (entry && CanShelveLocalFile(*entry, reader))
            kept->AddMOXFileListObjToList(entry->Clone(), false, false);
    }
    delete reader;
    // Frees the old list with its entries; the kept ones were cloned for this reason.
    m_files = std::move(kept);
}

bool CMOXShelveFilesDlg::CanShelveLocalFile(CMOXFileListObj& entry,
                                            CMOXCachedClientHiddenFile*& reader) const {
    // A repository entry points the reader at its folder and never stays.
    if (entry.IsRepository()) {
        PointReader(reader, LocalFolderOf(entry));
        return false;
    }
    // Kept without a look at the disk, and with the folder it came with. Whether the file can be
    // read is checked in AddFilesToShelf.
    if (entry.m_recordID == kNone) return true;  // not on the server
    // No repository entry has come before this file, so there is no folder to look in.
    if (!reader) return false;
    // The folder's metadata has to name the same repository as the entry. Otherwise a file of the
    // same name that belongs to another repository could be shelved in its place.
    CZQString branch, repository;
    if (!reader->GetMOXBranchAndRepository(branch, repository) || repository != entry.m_repositoryPath)
        return false;
    CZQString local;
    if (!ZQJoinInsideFolder(reader->GetWorkingDir(), entry.m_name, local)) return false;
    const int32_t result =
        CMOXClientDoc::GetFileDifferences(reader, local, entry.m_version, kCompareByTimestampAndCRC, false);
    if (!IsShelvableDifference(result)) return false;
    // Stored in the entry so that its clone carries the folder on to LocalPathOf, which has no
    // reader to ask.
    entry.SetCheckoutWorkDir(reader->GetWorkingDir());
    return true;
}

// True means that a list exists, not that it holds anything, so accept() checks the count as well.
bool CMOXShelveFilesDlg::BuildFinalFileList() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_repository) return m_files != nullptr;
    if (!m_branch || !doc || !doc->Comms()) return m_files != nullptr;
    // OK can be pressed again after a shelf could not be created, so a repository is listed afresh
    // each time.
    m_files.reset();
    // The server cannot list a repository it does not know, so its files are taken from the local
    // folder.
    if (m_repository->m_recordID == kNone) {
        BuildFinalFileListForMissingOnServer(*m_repository);
        return m_files != nullptr;
    }
    CMOXFileList* listed = nullptr;
    const CMOXResult result = doc->Comms()->ResultOf(doc->Comms()->GetFileList(
        CMOXFileListQuery(m_repository->m_repositoryPath, m_branch->m_name, m_checkRecursive->isChecked()).FifthFlag(),
        listed));
    // Owned before the result is looked at, so a list that came with a failure is freed too.
    m_files.reset(listed);
    if (!result.Ok()) {
        m_files.reset();
        return false;
    }
    // Drops unchanged files and gives the others their folder. It depends on each repository entry
    // standing before its files in the list.
    ThinFileList();
    return m_files != nullptr;
}

// Walks one folder and calls itself for those below it. Every level keeps the top folder as its
// local folder, and the names grow instead.
void CMOXShelveFilesDlg::BuildFinalFileListForMissingOnServer(const CMOXFileListObj& entry) {
    CZQString folder;
    // A name that leads out of the folder ends the walk here. An empty name is the top folder
    // itself, which the next line sets without a join.
    if (!ZQJoinInsideFolder(LocalFolderOf(entry), entry.m_name, folder) && !entry.m_name.IsEmpty()) return;
    if (entry.m_name.IsEmpty()) folder = LocalFolderOf(entry);
    const QDir dir(ToQString(folder));
    const QFileInfoList found = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : found) {
        const CZQString name = CZQStringFromQString(info.fileName());
        // The metadata file belongs to the working folder and is not content to shelve.
        if (name.Compare(CZQString(CMOXClientHiddenFile::kHiddenFileName), false) == 0) continue;
        // Names stay relative to the top folder: in folder W, "src" is walked as W joined with
        // "src", and a file there is listed as "src/a.c" with W as its folder. LocalPathOf joins
        // the two again.
        CZQString relative = entry.m_name;
        if (!relative.IsEmpty()) relative.Append("/");
        relative.Append(name);
        if (info.isDir()) {
            // A link to a folder is not walked: one pointing at an enclosing
            // folder would make the walk endless. Links to files are taken.
            if (!m_checkRecursive->isChecked() || info.isSymLink()) continue;
            // A temporary entry that carries the deeper name into the next call; it does not go
            // into the list.
            CMOXFileListObj below;
            below.m_flags = CMOXFileListObj::kFlagRepository;
            below.m_name = relative;
            below.m_repositoryPath = entry.m_repositoryPath;
            below.SetCheckoutWorkDir(LocalFolderOf(entry));
            BuildFinalFileListForMissingOnServer(below);
            continue;
        }
        auto* file = new CMOXFileListObj();
        // The real type is settled at upload, when FileTypeFor looks at the file.
        file->m_fileType = kMOXFileTypeAutoDetect;
        file->m_name = relative;
        file->m_repositoryPath = entry.m_repositoryPath;
        file->SetCheckoutWorkDir(LocalFolderOf(entry));
        // Made with the first file found, so a folder without files leaves m_files null and
        // BuildFinalFileList returns false.
        if (!m_files) m_files = std::make_unique<CMOXFileList>();
        // A list that refuses the entry has not taken it over, so it is freed here.
        if (!m_files->AddMOXFileListObjToList(file, true, true)) delete file;
    }
}

// The files are settled before the shelf is created, so that pressing OK with nothing to shelve
// does not leave an empty shelf behind.
void CMOXShelveFilesDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    // 1. The files: none, or a listing that failed, leave nothing to shelve.
    if (!BuildFinalFileList() || !m_branch || !m_files || m_files->GetCount() == 0) {
        VRMessageBox(kNoFiles, this, QMessageBox::NoIcon);
        done(Rejected);
        return;
    }
    // 2, 3. The target shelf; a new one is made first.
    const CMOXShelf* target = CurrentShelf();
    // Owns a newly made shelf until accept() returns; target points into it, so it has to outlive
    // the upload.
    std::unique_ptr<CMOXShelf> made;
    if (!target) {
        made.reset(m_paneShelfDetails->GetShelfFromDialog());
        CZQString errorText;
        const uint8_t status = doc && doc->Comms()
                                   ? doc->Comms()->AddEditShelf(m_mainline, made.get(), errorText)
                                   : static_cast<uint8_t>(kCmdStatusGeneralError);
        if (status != kCmdStatusOK) {
            MOXShowFailure(this, CZQString("Error creating shelf: "), CMOXResult::Of(status, errorText),
                           g_ppixmapCreateShelf);
            // The name is what the user has to change, so the keyboard goes back to it. The form
            // stays open after any failure here and nothing is uploaded.
            if (status == kCmdStatusNameInUse) m_paneShelfDetails->setFocusOnNameControl();
            return;
        }
        // Set as soon as the shelf exists, so the change counts even when the upload fails
        // afterwards.
        m_bShelfChanged = true;
        target = made.get();
    }
    // 4. What happens to the local files.
    const QString choice = m_comboHandleLocalFiles->currentText();
    // Decided by the text shown, without regard to case. When neither text matches, both flags are
    // false and the local files are left alone.
    const bool original =
        choice.compare(ToQString(g_zqstringGetOriginalFileOverwrite), Qt::CaseInsensitive) == 0;
    const bool latest = choice.compare(ToQString(g_zqstringGetTipFileOverwrite), Qt::CaseInsensitive) == 0;
    // 5, 6. The upload; closed when it worked or was cancelled.
    const uint8_t status =
        AddFilesToShelf(this, doc, target->GetDBRecordID(), target->m_name, m_branch->m_name, m_mainline,
                        m_files.get(), original, latest, m_checkMakeWritable->isChecked(), m_bShelfChanged);
    // After any other status the form stays open with its settings.
    if (status == kCmdStatusOK || status == kCmdStatusCancelled) done(Accepted);
}

// ================================================================ shelving

uint8_t CMOXShelveFilesDlg::AddFilesToShelf(QWidget* parent, CMOXClientDoc* doc, uint32_t shelfId,
                                            const CZQString& shelfName, const CZQString& branch,
                                            const CZQString& mainline, const CMOXFileList* files,
                                            bool getOriginal, bool getLatest, bool makeWritable,
                                            bool& shelfChanged) {
    // Start.
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // The shelf may be given by ID or by name: an ID of kNone will do as long as there is a name.
    // An empty or null list is an error, not a success with nothing done.
    if (!comms || (shelfId == kNone && shelfName.IsEmpty()) || branch.IsEmpty() || !files ||
        files->GetCount() == 0)
        return kCmdStatusGeneralError;
    const uint32_t count = files->GetCount();
    CMOXProgressDlg progress(parent, "Shelving files...", true, g_ppixmapAddToShelf);
    // One step per entry; notify moves the bar as replies come in, not as files are queued.
    progress.setRange(0, static_cast<int>(count));
    // One entry: the bar follows the bytes of its transfer (an earlier
    // choice of mode stays).
    if (count == 1) progress.SetSingleFileMode(true);
    progress.show();
    progress.ProcessEvents();
    // Held for the whole run and released after the last answer.
    CMOXConnectionScope connection(*comms);
    uint8_t status = connection.Status();
    if (status != kCmdStatusOK) {
        // Nothing was sent: said once per outage (the status bar tells the rest).
        MOXShowFailure(&progress, kErrorShelving, comms->ResultOf(status), g_ppixmapAddToShelf);
        return status;
    }

    CMOXShelvingOptions options;
    options.shelfId = shelfId;
    options.shelfName = shelfName;
    options.branch = branch;
    options.eolFormat = static_cast<int32_t>(doc->GetEOLFormat());
    options.getOriginal = getOriginal;
    options.getLatest = getLatest;
    options.makeWritable = makeWritable;
    CMOXShelvingContext context;
    // The callbacks hold references to progress and unanswered, which are declared before run and
    // so outlive it.
    context.cancelled = [&progress]() { return progress.wasCanceled(); };
    // A send that brought no answer for some files: the run did not do all
    // it was asked, whatever the answers before said.
    uint8_t unanswered = kCmdStatusOK;
    context.notify = [&](const CMOXShelvingEvent& event) {
        // A refusal is still a reply, so it shows its text and then moves the bar in the second
        // part below. A failed exchange shows its text without moving the bar.
        if (event.kind == CMOXShelvingEvent::kRefused)
            MOXShowFailure(&progress, kErrorShelving, CMOXResult::Of(event.status, event.text), g_ppixmapAddToShelf);
        if (event.kind == CMOXShelvingEvent::kExchangeFailed) {
            // An event that failed with an OK status is still recorded as an error; otherwise the
            // run could end as a success with files left unsent. A later failure replaces an
            // earlier one.
            unanswered = event.status != kCmdStatusOK ? event.status : static_cast<uint8_t>(kCmdStatusGeneralError);
            MOXShowFailure(&progress, kErrorShelving, CMOXResult::Of(unanswered, UnansweredText(event)),
                           g_ppixmapAddToShelf);
        } else {
            // One more reply examined (the bar holds -1 until its first value).
            progress.setValue(std::max(progress.value(), progress.minimum()) + 1);
        }
    };
    context.ask = [&](const CZQString& path) {
        using B = CVRMessageBox;
        CZQString text;
        text.Format(
            1048,
            "The following file is already in the shelf:\n%s\nDo you want to replace it with the file from "
            "the local working directory?",
            path.GetSafeStringPtr());
        // With a single step there is no further file for the two "all" answers to cover, so they
        // are left out.
        std::unique_ptr<B> box(
            progress.maximum() == 1
                ? new B(text, &progress, g_ppixmapAddToShelf, B::MBReplace, B::MBSkip, B::MBCancel)
                : new B(text, &progress, g_ppixmapAddToShelf, B::MBReplace, B::MBReplaceAll, B::MBSkip,
                        B::MBSkipAll, B::MBCancel));
        switch (box->exec()) {
            case B::MBReplace:
                return CMOXTransferAnswer::kYes;
            case B::MBReplaceAll:
                return CMOXTransferAnswer::kYesToAll;
            case B::MBSkipAll:
                return CMOXTransferAnswer::kNoToAll;
            case B::MBCancel:
                return CMOXTransferAnswer::kCancel;
            // Skip ends here, as does any answer not named above: in doubt the shelved file is
            // kept.
            default:
                return CMOXTransferAnswer::kNo;
        }
    };
    CMOXCommsChannel channel(*comms, &progress);
    CMOXShelving run(channel, options, context);
    // One metadata reader for the run, re-made when the folder changes.
    CMOXCachedClientHiddenFile* reader = nullptr;
    bool stopped = false;
    // Per entry.
    for (uint32_t i = 1; i <= count && !stopped && !progress.wasCanceled(); ++i) {
        // Files are queued in groups, so the last entry has to make sure that the group is sent.
        const bool last = i == count;
        // Null without a cache manager. New files are then not checked for exclusion and a Mac
        // binary keeps its detected type.
        const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
            doc->ClientCache() ? doc->ClientCache()->GetMainlineOptions(mainline, true, parent) : nullptr;
        const CMOXFileListObj* entry = files->FetchMOXFileListObjAt(i);
        // Repository entries carry folders, not content. If the last entry is one, the flush after
        // the loop sends what is queued.
        if (!entry || entry->IsRepository()) continue;
        CZQString local;
        const bool inside = LocalPathOf(*entry, local);
        local = CZQStringFromQString(QDir::toNativeSeparators(ToQString(local)));
        if (progress.isVisible()) {
            progress.setLabelText(ToShownQText(local, false));
            progress.ProcessEvents();
        }
        // A name that leads out of its folder is handled like a missing file, so nothing outside
        // the working folder is uploaded.
        if (!inside || !IsReadableFile(local)) {
            CZQString text("File [");
            text.Append(CZQStringFromQString(ToShownQText(local, false)));
            text.Append("] not found or is locked by another application.");
            using B = CVRMessageBox;
            // On the last entry there is nothing left to cancel, so Skip stands alone.
            B box(text, &progress, g_ppixmapAddToShelf, B::MBSkip, last ? B::MBNone : B::MBCancel);
            if (box.exec() == B::MBCancel) {
                status = kCmdStatusCancelled;
                // Also holds back the flush after the loop, so files still queued are not sent
                // once the user has cancelled.
                stopped = true;
            }
            continue;
        }
        bool split = false;
        CMOXShelvingFile file = ShelvedFileOf(*entry, local, split);
        // New files the mainline excludes are left out without a word.
        if (entry->m_recordID == kNone && split && mainlineOptions &&
            (mainlineOptions->ShouldFileBeExcludedOnAdd(file.fileName) ||
             mainlineOptions->ShouldDirectoryBeExcludedOnAdd(file.relativePath))) {
            // Leaving out the last entry must not hold back the files queued before it.
            if (last) status = run.Flush();
            continue;
        }
        file.fileType = FileTypeFor(*entry, local, mainlineOptions.get());
        // The version the local copy is based on, as its metadata records it.
        if (entry->m_recordID != kNone) {
            // The reader is kept from entry to entry and replaced when the folder changes.
            PointReader(reader, LocalFolderOf(*entry));
            uint64_t crc = 0;
            CZQString version;
            // Without metadata, or without a record of this file in it, the version from the list
            // stays.
            if (reader->DoesHiddenFileExist() &&
                reader->GetMOXFileInfo(entry->m_name, crc, nullptr, &version))
                file.version = version;
        }
        // A list of one entry goes out as a transfer of its own, whose bytes the bar can follow;
        // longer lists are sent in groups.
        if (run.PendingCount() == 0 && count < 2) {
            status = run.ShelveAlone(file);
        } else {
            const uint32_t before = run.PendingCount();
            status = run.Queue(file);
            // Queue may send the group by itself, which shows in a pending count that did not
            // grow. From 4 to 5 the file is just waiting; from 4 to 0 or 1 a group went out and
            // status holds its answer.
            const bool sent = run.PendingCount() <= before;
            if (!sent && last) status = run.Flush();
            // The file is waiting and no answer has come, so the stop check below is left for the
            // entry that sends the group.
            if (!sent && !last) continue;
        }
        // A failed send or a cancel ends the loop, and later entries are not touched.
        stopped = status != kCmdStatusOK || progress.wasCanceled();
    }
    // End rule: what the loop left queued goes out.
    if (!stopped && run.PendingCount() > 0) status = run.Flush();
    // Finish: the replacing copies go out, and their answer is the run's.
    if (run.ReplacementsWait()) status = run.Finish();
    // Replaces a success and nothing else: a failure or cancel from the run itself is returned as
    // it is.
    if (status == kCmdStatusOK) status = unanswered;
    // Added to what the caller had, so the true that accept() set for a new shelf is not lost when
    // no file goes in.
    shelfChanged = shelfChanged || run.ShelfChanged();
    // A plain pointer, so any return added between its declaration and this line has to free it as
    // well.
    delete reader;
    connection.Release();
    progress.setValue(progress.maximum());
    progress.close();
    return status;
}

// ================================================================ layout

void CMOXShelveFilesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Versions 1 and 0 share the size and the local file section; the columns of the pane's file
    // tree belong to version 1 alone. The parts refer to widgets, so BuildForm has to have run.
    parts = {
        CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameHandleLocal),
        CMOXLayoutPart::Columns(m_paneShelfDetails->m_treewidgetFileContents),
        CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameHandleLocal)})};
}
