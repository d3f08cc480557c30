/*
 * Brings shelved files back into local folders, from one branch's mappings or a folder the user
 * browsed to, and can then take them off the shelf. The constructor builds the form and works out
 * branch, mainline and location from the files; exec() refuses to open when no branch could
 * receive them all. OK runs UnshelveFiles(), which fetches the files in bundles and passes each
 * reply to HandleUnshelveToLocalFile() to place, merge, skip or refuse. Files that were placed or
 * merged are collected and removed from the shelf after their bundle's replies. m_browseLocation
 * and m_targetBranchId steer the whole run: a browsed folder overrides the mappings until another
 * branch is chosen.
 */
#include "gui/operations/CMOXUnshelveFilesDlg.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXShelfTransfer.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXShelvedFiles.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXWorkingDirList.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

// Marks an absent branch or base file id; such files get no base version for a merge and no
// recorded version.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kRemoveFromShelfCommand = 90;
// The most files asked for in one exchange: 70 files go out as 31, 31 and 8.
constexpr uint32_t kBundleMembers = 31;
// Stands in for a branch name that is restricted or not found. MergeShelvedFile() compares against
// this very text, so it also serves as a marker that no base version can be fetched by branch
// name.
constexpr const char* kRestricted = "<restricted>";
// A text for display, not a path. Each file's folder is looked up again through MappedFolder()
// when it is placed, so the location field is not read back as the target.
constexpr const char* kMultiple = "<Multiple working directories>";

// The values index both kQuestions and m_answers, so the texts below must keep this order.
enum Question { kDifferentBranch = 0, kModified = 1, kWritable = 2, kOwn = 3 };

const char* const kQuestions[] = {
    "The following file was shelved from a different branch: \n%s \nDo you want to replace it with the file from "
    "the shelf?",
    "The following file is modified: \n%s \nDo you want to replace it with the file from the shelf?",
    "The following file is writable: \n%s \nDo you want to replace it with the file from the shelf?",
    "The following file is not recorded in its folder's metadata (a file of your own): \n%s \nDo you want to "
    "replace it with the file from the shelf?",
};

// The dialog's question for the rule's.
int QuestionOf(CMOXCopyQuestion question) {
    switch (question) {
        case CMOXCopyQuestion::kOtherBranch: return kDifferentBranch;
        case CMOXCopyQuestion::kModified: return kModified;
        case CMOXCopyQuestion::kOwn: return kOwn;
        // The remaining question kinds are put to the user as the writable one.
        default: return kWritable;
    }
}

// A "%s" text with the value, in at most 1024 bytes.
CZQString Formatted(const char* pattern, const CZQString& value) {
    CZQString text;
    text.Format(1024, pattern, value.GetSafeStringPtr());
    return text;
}

// The repository a shelved file's folder stands for.
CZQString FolderRepository(const CMOXShelfFile& file) {
    // Works on a copy because Append changes the string. "Main" with the relative path "src/gui"
    // gives "Main/src/gui"; an empty relative path leaves "Main" without a trailing slash.
    CZQString repository = file.m_repositoryPath;
    if (!file.m_relativeRepoPath.IsEmpty()) {
        repository.Append("/");
        repository.Append(file.m_relativeRepoPath);
    }
    return repository;
}

}  // namespace

CMOXUnshelveFilesDlg::CMOXUnshelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, CMOXShelf* shelf,
                                           CMOXShelfFileList* files)
    : CMOXDialog(doc, kMOXDialogType_UnshelveFiles, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_shelf(shelf),
      m_files(files) {
    // The form must exist before InitializeCtrls() fills it. That method also makes the signal
    // connections, so it has to run once: a second call would connect each button twice.
    BuildForm();
    InitializeCtrls();
}

CMOXUnshelveFilesDlg::~CMOXUnshelveFilesDlg() = default;

void CMOXUnshelveFilesDlg::BuildForm() {
    setObjectName("UnshelveFiles");
    setWindowTitle("Unshelve Files");
    resize(538, 189);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    // Sets the object name and uses one text as both accessible name and description.
    auto named = [](QWidget* w, const char* name, const char* accessible) {
        w->setObjectName(name);
        w->setAccessibleName(accessible);
        w->setAccessibleDescription(accessible);
    };
    m_labelBranch = new QLabel("Branch:", this);
    named(m_labelBranch, "m_labelBranch", "Names the target branch field");
    m_labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editBranch = new QLineEdit(this);
    named(m_editBranch, "m_editBranch", "Target branch");
    m_buttonOverrideBranch = new QPushButton("O&verride...", this);
    named(m_buttonOverrideBranch, "m_buttonOverrideBranch", "Choose another target branch");
    m_labelFiles = new QLabel("Files:", this);
    named(m_labelFiles, "m_labelFiles", "Names the files field");
    m_labelFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editFiles = new QLineEdit(this);
    named(m_editFiles, "m_editFiles", "Files to unshelve");
    m_labelLocation = new QLabel("Location:", this);
    named(m_labelLocation, "m_labelLocation", "Names the local location field");
    m_editLocation = new QLineEdit(this);
    named(m_editLocation, "m_editLocation", "Local location");
    m_buttonBrowse = new QPushButton("&Browse...", this);
    named(m_buttonBrowse, "m_buttonBrowse", "Choose a local folder");
    m_checkRemoveFromShelf = new QCheckBox("&Remove files from shelf", this);
    named(m_checkRemoveFromShelf, "m_checkRemoveFromShelf", "Remove the files from the shelf");
    m_checkDeleteShelf = new QCheckBox("&Delete empty shelf", this);
    named(m_checkDeleteShelf, "m_checkDeleteShelf", "Delete the shelf once it is empty");
    m_buttonOK = new QPushButton("&OK", this);
    named(m_buttonOK, "m_buttonOK", "Unshelve the files");
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton("&Cancel", this);
    named(m_buttonCancel, "m_buttonCancel", "Close without unshelving");
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 3);
    grid->addWidget(m_buttonOverrideBranch, 0, 4);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1, 1, 4);
    grid->addWidget(m_labelLocation, 2, 0);
    grid->addWidget(m_editLocation, 2, 1, 1, 3);
    grid->addWidget(m_buttonBrowse, 2, 4);
    grid->addWidget(m_checkRemoveFromShelf, 3, 1);
    grid->addWidget(m_checkDeleteShelf, 3, 3, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    grid->addLayout(buttons, 4, 0, 1, 5);
    setTabOrder(m_editBranch, m_buttonOverrideBranch);
    setTabOrder(m_buttonOverrideBranch, m_editFiles);
    setTabOrder(m_editFiles, m_editLocation);
    setTabOrder(m_editLocation, m_buttonBrowse);
    setTabOrder(m_buttonBrowse, m_checkRemoveFromShelf);
    setTabOrder(m_checkRemoveFromShelf, m_checkDeleteShelf);
    setTabOrder(m_checkDeleteShelf, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

// Looks up the local folder for a file in the given branch, which need not be the branch it was
// shelved from. The output is cleared first, so a missing document, cache or mapping leaves no
// earlier folder behind, and an empty folder counts as no mapping.
bool CMOXUnshelveFilesDlg::MappedFolder(const CMOXShelfFile& file, uint32_t branchId, CZQString& folder) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    folder = CZQString();
    return cache && cache->GetLocalWorkingDirectory(FolderRepository(file), false, branchId, folder) &&
           !folder.IsEmpty();
}

// Reduces the files' folders to one shown location. With ownBranches each file is looked up in its
// own branch, otherwise all in the target branch. Two files in /w/a show /w/a; one in /w/a and one
// in /w/b show the text for multiple directories. A file found without a mapping empties the
// field.
void CMOXUnshelveFilesDlg::ComputeLocation(bool ownBranches) {
    CZQString location;
    for (uint32_t i = 1; m_files && i <= m_files->GetCount(); ++i) {
        const CMOXShelfFile* file = m_files->FetchMOXShelfFileAt(i);
        if (!file) continue;
        CZQString folder;
        if (!MappedFolder(*file, ownBranches ? file->m_branchID : m_targetBranchId, folder)) {
            location = CZQString();
            break;
        }
        // Folders are told apart byte for byte: letter case makes another
        // folder here.
        if (!location.IsEmpty() && location.Compare(folder, false) != 0) {
            location = CZQString(kMultiple);
            break;
        }
        location = folder;
    }
    SetShownTextField(m_editLocation, location);
    // An empty location means there is nowhere to put the files, so OK stays off until another
    // branch or a browsed folder supplies one.
    m_buttonOK->setEnabled(!location.IsEmpty());
}

void CMOXUnshelveFilesDlg::InitializeCtrls() {
    if (g_ppixmapUnshelf) setWindowIcon(*g_ppixmapUnshelf);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, false);
    SetQtWidgetReadOnly(m_editFiles, background, false);
    SetQtWidgetReadOnly(m_editLocation, background, false);
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (cache) {
        CZQString files;
        for (uint32_t i = 1; m_files && i <= m_files->GetCount(); ++i) {
            const CMOXShelfFile* file = m_files->FetchMOXShelfFileAt(i);
            if (!file) continue;
            // An empty source branch marks the first usable file. That file alone sets the target
            // branch, the mainline and the branch name shown, even when later files come from
            // other branches.
            if (m_sourceBranch.IsEmpty()) {
                m_targetBranchId = file->m_branchID;
                GetRootFromRepoPath(file->m_repositoryPath, m_mainline);
                CMOXBranchTreeModel* model = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
                // The smart pointer frees the branch found; a missing model gives null, which is
                // treated below like an unknown branch.
                std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByID(file->m_branchID, m_mainline)
                                                         : nullptr);
                m_sourceBranch = !branch || (branch->m_flags & CMOXBranch::kFlagRestricted) ? CZQString(kRestricted)
                                                                                              : branch->m_name;
            }
            if (!files.IsEmpty()) files.Append(", ");
            files.Append(file->GetFullFilePath());
        }
        SetShownField(m_editBranch, m_sourceBranch);
        m_editFiles->setText(ToShownQString(files));
        // Files may have been shelved from different branches, so each is first looked up in its
        // own. Choosing another branch later switches to one target for all.
        ComputeLocation(true);
    } else {
        m_buttonOK->setEnabled(false);
    }
    bool owner = false;
    if (cache && m_shelf) {
        const std::shared_ptr<CMOXUserDetail> user = cache->GetCurrentUserSummary(this);
        const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(this, false);
        // Removing needs both the right to the command and ownership of the shelf; without a user
        // or security record both boxes stay off.
        owner = user && security && security->CanUserDo(kRemoveFromShelfCommand) &&
                user->GetDBRecordID() == m_shelf->m_ownerUserID;
    }
    m_checkRemoveFromShelf->setEnabled(owner);
    m_checkRemoveFromShelf->setChecked(owner);
    m_checkDeleteShelf->setEnabled(owner);
    m_checkDeleteShelf->setChecked(owner);
    // Connected for the owner only. Restoring the saved layout can tick the first box even while
    // it is disabled, and for anyone else that signal would then enable the deletion box.
    if (owner)
        connect(m_checkRemoveFromShelf, &QCheckBox::toggled, m_checkDeleteShelf, &QCheckBox::setEnabled);
    connect(m_buttonOverrideBranch, &QPushButton::clicked, this, &CMOXUnshelveFilesDlg::slotOverrideBranch);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXUnshelveFilesDlg::slotBrowse);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXUnshelveFilesDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXUnshelveFilesDlg::reject);
    m_fixedHeight = true;
}

// Stops at the first file without a mapping. Null entries are passed over, and an empty list
// counts as fully mapped.
bool CMOXUnshelveFilesDlg::BranchHasWorkDirsForAllShelvedFiles(uint32_t branchId) const {
    for (uint32_t i = 1; m_files && i <= m_files->GetCount(); ++i) {
        const CMOXShelfFile* file = m_files->FetchMOXShelfFileAt(i);
        CZQString folder;
        if (file && !MappedFolder(*file, branchId, folder)) return false;
    }
    return true;
}

// Depth-first search that ends at the first branch able to take all files. An item without a
// branch is not tested itself but still leads to its children.
bool CMOXUnshelveFilesDlg::FindValidBranchToUnshelveToRecursively(const CMOXBranchTreeModelItem* item) const {
    if (!item) return false;
    if (item->GetBranch() && BranchHasWorkDirsForAllShelvedFiles(item->GetBranch()->GetDBRecordID())) return true;
    for (int row = 0; row < item->childCount(); ++row)
        if (FindValidBranchToUnshelveToRecursively(item->child(row))) return true;
    return false;
}

// Refuses to open in one case: the location is empty, this computer has working directories, and
// no branch under the mainline maps every file. A known location skips the search.
int CMOXUnshelveFilesDlg::exec() {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    CMOXBranchTreeModel* model = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    // Without any working directory on this computer the dialog opens for a
    // browsed folder.
    const std::shared_ptr<CMOXWorkingDirList> mapped =
        m_editLocation->text().isEmpty() && cache ? cache->GetWorkingDirectoriesForLocalMachine(this) : nullptr;
    if (mapped && mapped->GetCount() > 0 &&
        !FindValidBranchToUnshelveToRecursively(model ? model->FindMainlineModelItemByName(m_mainline) : nullptr)) {
        VRMessageBox("Cannot unshelve files: You must have working directories set in a branch for all files being "
                     "unshelved.",
                     parentWidget(), QMessageBox::Warning, g_ppixmapUnshelf);
        return Rejected;
    }
    return CMOXDialog::exec();
}

// Dropping the browsed folder makes the new branch's mappings count again; otherwise the old
// folder would go on overriding them for each file.
void CMOXUnshelveFilesDlg::SetTargetBranch(uint32_t id, const CZQString& name) {
    m_targetBranchId = id;
    SetShownField(m_editBranch, name);
    ComputeLocation(false);
    m_browseLocation = CZQString();
}

void CMOXUnshelveFilesDlg::slotOverrideBranch() {
    auto* filter = new CMOXBranchTreeSortFilterModel_UnshelveBranch(this, GetClientDoc(), m_files, m_mainline);
    // Leaving the browser without accepting, or accepting without a branch, keeps the present
    // target. The selected branch is owned here and freed on return, so its id and name are handed
    // on before that.
    CMOXBranchBrowser browser(this, GetClientDoc(), filter);
    browser.SetFilterOptions(true, false, true, false, false, false);
    browser.SetSelectedBranch(m_sourceBranch, m_mainline, true);
    if (browser.exec() != Accepted) return;
    std::unique_ptr<CMOXBranch> branch(browser.GetSelectedBranch());
    if (branch) SetTargetBranch(branch->GetDBRecordID(), branch->m_name);
}

void CMOXUnshelveFilesDlg::slotBrowse() {
    if (!OnBrowse(*m_editLocation)) return;
    // From here on this one folder is the target for all files. Files placed there are not
    // recorded with a version, and their removal from the shelf carries none.
    m_browseLocation = ShownFieldValue(m_editLocation);
    m_buttonOK->setEnabled(!m_browseLocation.IsEmpty());
}

void CMOXUnshelveFilesDlg::accept() {
    if (m_shelf && m_files && m_files->GetCount() > 0) {
        const uint8_t status = UnshelveFiles();
        // A failure leaves the dialog open for another try; a cancelled run closes it like a
        // successful one. Without a shelf or files there is nothing to run and the dialog closes.
        if (status != kCmdStatusOK && status != kCmdStatusCancelled) return;
    }
    CMOXDialog::accept();
}

// Answers for all files are remembered per question: "Replace All" for modified files does not
// settle the question about writable ones. A remembered answer returns before any box is built.
CMOXUnshelveFilesDlg::Choice CMOXUnshelveFilesDlg::AskReplace(int question, const CZQString& path,
                                                              CMOXProgressDlg& progress) {
    if (m_answers[question] == kReplace) return kChoiceReplace;
    if (m_answers[question] == kSkip) return kChoiceSkip;
    using B = CVRMessageBox;
    const bool single = m_files->GetCount() == 1;
    const CZQString text = Formatted(kQuestions[question], path);
    std::unique_ptr<B> box;
    // With one file the answers for all are left out and merging is offered. With several, merging
    // is offered for modified files and those from another branch, but not for merely writable or
    // unrecorded ones.
    if (single)
        box.reset(new B(text, &progress, nullptr, B::MBReplace, B::MBSkip, B::MBMerge, B::MBCancel));
    else if (question == kWritable || question == kOwn)
        box.reset(new B(text, &progress, nullptr, B::MBReplace, B::MBReplaceAll, B::MBSkip, B::MBSkipAll,
                        B::MBCancel));
    else
        box.reset(new B(text, &progress, nullptr, B::MBReplace, B::MBReplaceAll, B::MBSkip, B::MBSkipAll,
                        B::MBMerge, B::MBCancel));
    const int answer = box->exec();
    if (answer == B::MBReplaceAll) m_answers[question] = kReplace;
    if (answer == B::MBSkipAll) m_answers[question] = kSkip;
    switch (answer) {
        case B::MBCancel:
            // Cancelling the progress as well makes the loop in UnshelveFiles() stop sending
            // further bundles.
            progress.cancel();
            return kChoiceCancel;
        case B::MBSkip:
        case B::MBSkipAll:
            return kChoiceSkip;
        case B::MBMerge:
            return kChoiceMerge;
        default:
            return kChoiceReplace;
    }
}

// Merges the received file into the local one and judges success by the local file's modification
// time, because a merge that ends well may still have saved nothing. A false result makes the
// caller treat the file as skipped, so it stays on the shelf.
bool CMOXUnshelveFilesDlg::MergeShelvedFile(const CMOXShelfFile& file, const CMOXUnshelveReply& response,
                                            const CZQString& local, CMOXProgressDlg& progress) {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString path = file.GetFullFilePath();
    const bool sourceKnown = !m_sourceBranch.IsEmpty() && !(m_sourceBranch == kRestricted);
    CZQString title = path;
    title.Append(", Branch ");
    title.Append(m_sourceBranch.IsEmpty() ? CZQStringFromQString(m_editBranch->text()) : m_sourceBranch);
    // The merge writes its result over the local file, which may be read-only. This comes before
    // the first stat so that both time stamps are read around the merge alone.
    zq_chmod_readwrite(local);
    struct stat before;
    if (::stat(local.GetSafeStringPtr(), &before) != 0) return false;
    MOXFetchedVersion base;
    CZQString baseTitle;
    // A common base needs a known source branch, a branch id, a base file id and a version; when
    // one is absent the merge goes on without a base.
    if (sourceKnown && file.m_branchID != kNone && file.m_baseFileID != kNone && !file.m_version.IsEmpty()) {
        if (!MOXFetchFileVersion(*doc->Comms(), m_sourceBranch, path, doc->GetEOLFormat(), file.m_version, base)
                 .Ok())
            base = MOXFetchedVersion();
        baseTitle = title;
        baseTitle.Append(", Version ");
        baseTitle.Append(file.m_version);
    }
    const CZQString& received = response.received;
    const bool haveBase = !base.path.IsEmpty();
    bool merged = haveBase && doc->PerformMerge(&progress, received, local, title, local, base.path, baseTitle,
                                                false, file.m_fileType, m_mainline);
    // Runs without a base when there is none, and also as a second attempt when the merge with the
    // base did not succeed.
    if (!haveBase || !merged) merged = doc->PerformMerge(&progress, received, local, title, local, file.m_fileType,
                                                         m_mainline);
    // The fetched base is a temporary copy, needed by the first merge only, and is deleted
    // whatever the outcome.
    if (haveBase) zq_remove(base.path);
    struct stat after;
    // Seconds and nanoseconds both count: a change from 100 s 5 ns to 100 s 9 ns is a saved merge
    // although the seconds agree.
    return merged && ::stat(local.GetSafeStringPtr(), &after) == 0 &&
           (after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
}

// Puts one reply in place. The status tells success, failure or cancel; skipped marks a file that
// was deliberately not placed though the status is OK; version is filled just when the file was
// placed and recorded. The caller takes a file off the shelf only for an OK status without
// skipped, so each early return must set these correctly.
uint8_t CMOXUnshelveFilesDlg::HandleUnshelveToLocalFile(const CMOXShelfFile& shelved, CMOXUnshelveReply& response,
                                                        CMOXCachedClientHiddenFile*& cache,
                                                        CMOXProgressDlg& progress, bool& skipped,
                                                        CZQString& version) {
    skipped = false;
    version = CZQString();
    const uint8_t status = response.status;
    if (status != kCmdStatusOK) return status;
    const CMOXShelfFile* file = &shelved;
    // An OK reply without a file on disk leaves nothing to place, so the file is skipped and keeps
    // its place on the shelf.
    if (response.received.IsEmpty() || !zq_access(response.received, 'e')) return skipped = true, kCmdStatusOK;
    // Only the chosen folder or this client's own mapping; never a folder the
    // reply names on its own.
    CZQString mapped;
    // A browsed folder short-circuits the lookup, leaving mapped empty.
    const bool hasMapping = m_browseLocation.IsEmpty() && MappedFolder(*file, m_targetBranchId, mapped);
    const CZQString folder = CMOXShelfTransfer::TargetFolder(m_browseLocation, &mapped, response.folder);
    CZQString local;
    if (!CMOXShelfTransfer::TargetPath(folder, *file, local)) {
        CZQString text("Refused a working directory or file name outside the working directory: ");
        text.Append(hasMapping || !m_browseLocation.IsEmpty() ? response.folder : file->m_fileName);
        response.text = text;
        return kCmdStatusErrorCopyingFiles;
    }
    const bool sameBranch = m_targetBranchId == file->m_branchID;
    // The local copy's rule, as every unshelve has it; this dialog also asks
    // about any file in the way of one shelved from another branch.
    CMOXLocalFiles files;
    CMOXLocalCopyState copy;
    const CMOXLocalCopyAction action = CMOXShelfTransfer::DecideLocalCopy(
        files, folder, local, *file, response.received, GetClientDoc()->GetUserOptions().GetFileComparison(),
        !sameBranch, CMOXShelfTransfer::UnshelvePolicy(true), copy);
    // A directory in the way is also a refusal, so it must be caught before the general case
    // below. It is told in its own box and skipped, whereas other refusals return an error.
    if (action.kind == CMOXLocalCopyAction::kRefuse && S_ISDIR(copy.mode)) {
        VRMessageBox(Formatted("A directory by the name of \"%s\" already exists.", local), &progress,
                     QMessageBox::Warning, nullptr, CZQStringFromQString(windowTitle()));
        return skipped = true, kCmdStatusOK;
    }
    if (action.kind == CMOXLocalCopyAction::kRefuse) {
        CZQString text(MOXWhatStandsThere(copy.mode));
        text.Append(" stands at ");
        text.Append(local);
        text.Append(", where the file goes: it is left as it is.");
        response.text = text;
        return kCmdStatusErrorCopyingFiles;
    }
    if (action.kind == CMOXLocalCopyAction::kKeep) return skipped = true, kCmdStatusOK;
    if (action.kind == CMOXLocalCopyAction::kAsk) {
        const Choice choice = AskReplace(QuestionOf(action.question), local, progress);
        // Returned before anything is written, so the local file stays as it is.
        if (choice == kChoiceCancel) return kCmdStatusCancelled;
        // A merged file is unshelved in place: nothing moved, the
        // metadata file as it was.
        if (choice == kChoiceMerge) return skipped = !MergeShelvedFile(*file, response, local, progress), kCmdStatusOK;
        if (choice == kChoiceSkip) return skipped = true, kCmdStatusOK;
    }
    // The folder is made only when no local copy exists, it is absent and a file is really about
    // to be placed. Skipped and refused files have returned by now and leave no empty folders.
    if (!copy.Exists() && !zq_isdir(folder, 'r') && !zq_mkdir(folder, true)) return kCmdStatusErrorCopyingFiles;
    // Without a base file or version there is nothing to record, and a browsed folder is outside
    // the mappings. Recording further needs the target to be the file's own branch: version 7
    // placed in its own mapped folder returns 7, but after choosing another branch the version
    // stays empty.
    const bool plain = file->m_baseFileID == kNone || file->m_version.IsEmpty() || !m_browseLocation.IsEmpty();
    const bool record = !plain && sameBranch;
    const uint8_t placed = CMOXShelfTransfer::PlaceUnshelved(*file, response, folder, local, record, cache);
    if (placed == kCmdStatusOK && record) version = file->m_version;
    return placed;
}

// Sends the files in bundles and stops at the first bundle whose status is not OK. The lambda
// handles one bundle from request to removal, while the loop below only gathers files.
uint8_t CMOXUnshelveFilesDlg::UnshelveFiles() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || !m_shelf || !m_files || m_files->GetCount() == 0) return kCmdStatusOK;
    const uint32_t count = m_files->GetCount();
    CMOXProgressDlg progress(this, "Unshelving files...", true, g_ppixmapUnshelf);
    progress.setRange(0, static_cast<int>(count));
    // One file: the bar follows its bytes.
    progress.SetSingleFileMode(count == 1);
    progress.show();
    progress.ProcessEvents();
    // Shared by all files of the run: it is passed by reference to each placement, which may set
    // it, and deleted after the last bundle.
    CMOXCachedClientHiddenFile* cache = nullptr;
    // A disabled box may still be ticked, so both states are tested here and for the deletion.
    // Unticking the removal disables the other box, which then no longer counts.
    const bool removing = m_checkRemoveFromShelf->isEnabled() && m_checkRemoveFromShelf->isChecked();
    const bool deleteEmpty = m_checkDeleteShelf->isEnabled() && m_checkDeleteShelf->isChecked();
    // Read from the branch field, so after another branch was chosen this is the name of that
    // target.
    const CZQString mainline = ShownFieldValue(m_editBranch);
    const uint32_t shelfId = m_shelf->GetDBRecordID();
    uint8_t runStatus = kCmdStatusOK;
    // One exchange: the files asked back and their answers handled in order.
    auto run = [&](const std::vector<const CMOXShelfFile*>& files) -> uint8_t {
        std::vector<CMOXShelvedFileRemoval> removals;
        uint8_t status = kCmdStatusOK;
        bool replied = false;
        // The callback gets the replies by index into files. Returning false ends the exchange,
        // true asks for the next reply.
        const CMOXResult sent = MOXUnshelveFiles(
            *comms, mainline, shelfId, static_cast<uint8_t>(doc->GetEOLFormat()), files, count < 2, &progress,
            [&](size_t i, CMOXUnshelveReply& reply) {
                const CMOXShelfFile& file = *files[i];
                bool skipped = false;
                CZQString version;
                const uint8_t d = HandleUnshelveToLocalFile(file, reply, cache, progress, skipped, version);
                // Cancel returns before the progress moves, and the file is not queued for
                // removal.
                if (d == kCmdStatusCancelled) {
                    status = d;
                    return false;
                }
                if (skipped || d != kCmdStatusOK) {
                    status = d;
                    MOXShowFailure(&progress, CZQString("Error unshelving files: "), CMOXResult::Of(d, reply.text),
                                   g_ppixmapUnshelf);
                } else {
                    status = kCmdStatusOK;
                    if (removing) {
                        CMOXShelvedFileRemoval removal;
                        removal.file = &file;
                        // Only the entry for the bundle's last file carries the request to delete
                        // the shelf: with 31 files that is index 30.
                        removal.deleteEmptyShelf = deleteEmpty && i + 1 == files.size();
                        // The version goes along only when HandleUnshelveToLocalFile() recorded
                        // it, so a merged file or one from another branch is removed without it.
                        if (file.m_baseFileID != kNone && !version.IsEmpty() && m_browseLocation.IsEmpty()) {
                            removal.mainline = mainline;
                            removal.version = version;
                        }
                        // The entry points at the shelf file in m_files, which must therefore
                        // outlive the removal request below.
                        removals.push_back(removal);
                    }
                }
                if (progress.WasCancelled()) return false;
                progress.setValue(progress.value() + 1);
                return true;
            },
            replied);
        // Without a single reply no callback has reported anything, so the failure of the exchange
        // itself is shown here.
        if (!replied) {
            MOXShowFailure(&progress, CZQString("Error unshelving files: "), sent, g_ppixmapUnshelf);
            return sent.status;
        }
        if (sent.Cancelled()) return sent.status;
        // Removal waits until the bundle's replies are handled. Skipped and failed files never
        // entered the list, so they stay on the shelf.
        if (!removals.empty()) {
            const CMOXResult removed = MOXRemoveShelvedFiles(*comms, shelfId, removals, count < 2, &progress);
            if (removed.Ok()) {
                // Stays set even if a later bundle fails, since the shelf has already changed.
                m_shelfChanged = true;
                if (status != kCmdStatusCancelled) status = kCmdStatusOK;
            } else {
                status = removed.status;
                MOXShowFailure(&progress, CZQString("Error removing file from shelf: "), removed,
                               g_ppixmapUnshelf);
            }
        }
        return status;
    };
    std::vector<const CMOXShelfFile*> pending;
    for (uint32_t i = 1; i <= count && runStatus == kCmdStatusOK && !progress.WasCancelled(); ++i) {
        if (const CMOXShelfFile* file = m_files->FetchMOXShelfFileAt(i)) pending.push_back(file);
        // Sends when the bundle is full or the last position is reached. The second test looks at
        // the position rather than the entry, so a null last entry still sends what is pending.
        if (pending.size() >= kBundleMembers || (i == count && !pending.empty())) {
            runStatus = run(pending);
            pending.clear();
        }
    }
    progress.setValue(progress.maximum());
    delete cache;
    return runStatus;
}

// The layout keeps the window size and the two ticks as "1|0", here removal on and deletion off.
// Version 0 held the size alone and can still be read.
void CMOXUnshelveFilesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(),
             CMOXLayoutPart::Segments(
                 2,
                 [this](CZQString& text) {
                     text += m_checkRemoveFromShelf->isChecked() ? "1|" : "0|";
                     text += m_checkDeleteShelf->isChecked() ? "1" : "0";
                 },
                 [this](const std::vector<const CZQString*>& segments) {
                     // Restored whether or not the boxes are enabled; only enabled ones act.
                     m_checkRemoveFromShelf->setChecked(segments[0]->Compare("0") != 0);
                     // Anything but "0" ticks the box. Two segments are declared above, which
                     // makes the indexes 0 and 1 valid.
                     m_checkDeleteShelf->setChecked(segments[1]->Compare("0") != 0);
                 }),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size()})};
}
