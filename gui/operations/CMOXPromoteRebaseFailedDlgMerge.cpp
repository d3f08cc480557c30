// The results dialog's Merge Locally: what the server could not merge is
// merged on this computer. The destination file is checked out into the To
// branch's working directory (one is asked for when none is set), the
// common ancestor asked for, the user's merge tool run on the local copy,
// the metadata line told the version merged against, and the merged file
// checked in; the row then reads as promoted or rebased.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint8_t kNoReplyData = 255;
// Used for a call that reports success but brings no usable entry, and when there is no connection
// object or nothing to merge.
constexpr uint8_t kNoMetadataFile = 80;
constexpr uint8_t kMetadataNotUpdated = 83;
constexpr uint8_t kNoCommonAncestor = 6;
// slotButtonMergeLocally treats this status like a cancel and shows no message.
constexpr uint8_t kSkippedAtCheckin = 231;
constexpr uint32_t kFlagInheritedWorkDir = 0x8;

// The local file's modification time to the nanosecond (zero when missing).
struct timespec ModifiedTime(const CZQString& path) {
    struct stat st {};
    // A missing file gives zero. If it is missing both before and after the merge tool runs, the
    // two times are equal and the merge counts as cancelled.
    if (::stat(path.GetSafeStringPtr(), &st) != 0) return {};
    return st.st_mtim;
}

// The %1 stays in the text until slotButtonMergeLocally puts the file's name in its place; the
// other prefixes work the same way.
const char kFileInfoPrefix[] = "Error getting file information for \"%1\": ";

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, full);
    return full;
}

// The To branch's listing of the file: the repository entry and the file
// entry, in either order.
struct Listing {
    // Owns the entries that the two pointers below point into, so both are valid only until the
    // list is replaced by the next ListFile call.
    std::unique_ptr<CMOXFileList> list;
    CZQString mainlineId;
    const CMOXFileListObj* repository = nullptr;
    const CMOXFileListObj* file = nullptr;
};

uint8_t ListFile(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                 const CZQString& name, Listing& out) {
    CMOXFileList* raw = nullptr;
    out.mainlineId = CZQString();
    const uint8_t status =
        comms.GetFile(repository, branch, name, raw, &out.mainlineId, CZQString(), false, nullptr, 0);
    // Ownership is taken before the status is checked, so a list that arrives with an error is
    // freed too. On an early return the two entry pointers are not refreshed, and callers must
    // leave without reading them.
    out.list.reset(raw);
    if (status != kCmdStatusOK) return status;
    if (!out.list) return kNoReplyData;
    const CMOXFileListObj* first = out.list->FetchMOXFileListObjAt(1);
    const CMOXFileListObj* second = out.list->FetchMOXFileListObjAt(2);
    // For the order file, repository, the first entry is a file, so the second becomes the
    // repository and the first the file. For repository, file it is the other way round. A lone
    // file entry leaves the repository null, and the caller then gives up.
    out.repository = first && first->IsFile() ? second : first;
    out.file = second && second->IsFile() ? second : (first && first->IsFile() ? first : nullptr);
    // With two file entries the choice above would pick a file as the repository; this check turns
    // that into null.
    if (out.repository && !out.repository->IsRepository()) out.repository = nullptr;
    return kCmdStatusOK;
}

}  // namespace

// Runs the questions first, then the merge of one selected file, then the update of its row.
// Nothing is checked out until the comment check, the broken share question and the label step
// have all been passed.
void CMOXPromoteRebaseFailedDlg::slotButtonMergeLocally() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) {
        // No document or connection object, no connection to merge through.
        MOXShowFailure(this, CZQString("Error connecting: "), CMOXResult::Of(kCmdStatusClientFailure));
        return;
    }
    const CZQString comment = CZQStringFromQString(GetComments());
    if (!doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_strMainline,
                                                             kCommentForPromoteRebase))
        return;
    if (!m_bDuplicateChanges && DoBrokenSharesExistForSelectedFiles() &&
        !VRMessageBoxYesNo(
            CZQString(
                m_bPromote
                    ? "The share for the selected file has been broken in the child branch. It is "
                      "recommended "
                      "that you break the share in the parent branch for this file before you attempt a "
                      "manual "
                      "merge.\n\nAre you sure you want to attempt a manual merge without first breaking the "
                      "share?"
                    : "The share for the selected file has been broken in the parent branch. It is "
                      "recommended "
                      "that you break the share in the child branch for this file before you attempt a "
                      "manual "
                      "merge.\n\nAre you sure you want to attempt a manual merge without first breaking the "
                      "share?"),
            this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    // Has to precede the merge, which is given m_idLabelToApply.
    if (!RunNewLabelStep()) return;
    CMOXFileListObj* source = nullptr;
    CMOXFileListObj* destination = nullptr;
    const CMOXChangeObject* change = nullptr;
    // A duplicate works from a change and a destination file and leaves source null; promote and
    // rebase work from two files and leave change null. TryLocalMergeOnFile tells the modes apart
    // by whether change is set.
    if (m_bDuplicateChanges) {
        GetSelectedSingleChangeObjectAndDestinationFile(change, destination);
        if (!change || !destination) return;
    } else {
        GetSelectedSingleSourceAndDestinationFiles(source, destination);
        if (!source || !destination || source->IsRepository() || destination->IsRepository()) return;
    }
    uint8_t status;
    CZQString newVersion, prefix;
    {
        // The block ends the connection scope before the rows are updated or a failure is shown;
        // status, prefix and version are declared outside because they are needed afterwards.
        CMOXConnectionScope connection(doc);
        if (!connection.IsConnected()) {
            MOXShowFailure(this, CZQString("Error connecting: "), doc->Comms()->ResultOf(connection.Status()));
            return;
        }
        status = TryLocalMergeOnFile(source, destination, newVersion, prefix, m_idLabelToApply, change);
    }
    if (status == kCmdStatusOK) {
        // The row is found among the selected ones, so this must run before the selection is
        // cleared.
        if (!m_bDuplicateChanges)
            UpdateSelectedItemAfterLocalMergeAndCheckin(source, destination, newVersion);
        MarkAllSelectedAsProcessed();
        m_list->clearSelection();
        slotSelectionChanged();
        return;
    }
    // The user broke off or the check-in skipped the file, so no error is shown and the row stays
    // selected and unprocessed.
    if (status == kCmdStatusCancelled || status == kSkippedAtCheckin) return;
    // The prefix names the step that was under way when the merge stopped. A duplicate fills in
    // the change's full path, the other modes the source file's name.
    const CZQString text = CZQStringFromQString(ToQString(prefix).replace(
        QStringLiteral("%1"), ToShownQString(change ? change->m_filePath : source->m_name)));
    MOXShowFailure(this, text, doc->Comms()->ResultOf(status));
}

// Takes one file through listing, check-out, merge tool, metadata and check-in, returning at the
// first step that fails. The prefix is set ahead of the steps so that the caller's message fits
// the failure, and newVersion is written only when everything succeeded.
uint8_t CMOXPromoteRebaseFailedDlg::TryLocalMergeOnFile(CMOXFileListObj* source, CMOXFileListObj* destination,
                                                        CZQString& newVersion, CZQString& prefix,
                                                        uint32_t labelToApply,
                                                        const CMOXChangeObject* change) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || (!source && !change)) return kNoReplyData;
    const CZQString sourcePath =
        change ? change->m_filePath : Joined(source->m_repositoryPath, source->m_name);
    const CZQString destinationPath =
        change ? change->m_filePath : Joined(destination->m_repositoryPath, destination->m_name);
    // Leading slashes are removed for the calls that take a repository: "/proj/src" becomes
    // "proj/src". The full paths above keep theirs.
    QString repositoryText = ToQString(destination->m_repositoryPath);
    while (repositoryText.startsWith('/') || repositoryText.startsWith('\\')) repositoryText.remove(0, 1);
    const CZQString repository = CZQStringFromQString(repositoryText);
    const CZQString name = destination->m_name;
    prefix = CZQString();

    // 1. The file and its repository in the To branch, with a working
    // directory (asked for while none is set).
    Listing listing;
    // The file is listed again after the directory dialog, so the directory is read back from a
    // fresh listing and not assumed from the dialog. The loop ends with a directory set, a failed
    // listing or a refusal.
    for (;;) {
        prefix = kFileInfoPrefix;
        if (const uint8_t status = ListFile(*comms, repository, m_strToBranch, name, listing)) return status;
        if (!listing.repository) return kNoReplyData;
        if (!MOXRepositoryWorkingDir(*listing.repository).IsEmpty()) break;
        QString question =
            QStringLiteral("No working directory is set for path \"%1\".  Would you like to set one now?");
        question.replace(QStringLiteral("%1"), ToShownQString(repository));
        // Only the first button, Yes, gives 0; any other answer ends the merge as cancelled.
        if (VRAskBox(CZQStringFromQString(question), this, QMessageBox::Warning, "&Yes", "&No", nullptr,
                     CZQString("Set Working Directory?"), 0, 1) != 0)
            return kCmdStatusCancelled;
        CMOXSetWorkingDirectoryDlg set(doc, m_strToBranch, repository,
                                       MOXRepositoryWorkingDir(*listing.repository),
                                       (listing.repository->m_flags & kFlagInheritedWorkDir) != 0, true,
                                       CZQString(), nullptr, this, false);
        if (set.exec() != QDialog::Accepted) return kCmdStatusCancelled;
    }
    // Kept as a string of its own because the listing is replaced before the check-in.
    const CZQString workingDir = MOXRepositoryWorkingDir(*listing.repository);

    // 2. The common ancestor of the two versions. A duplicate merges the
    // change itself: its first version (or version 1) up to its last, from
    // the From branch, into the To branch's current version.
    CZQString ancestorBranch, ancestorPath, ancestorVersion, sourceVersion, destinationVersion;
    if (change) {
        ancestorBranch = m_strFromBranch;
        ancestorPath = change->m_filePath;
        // A start version of 0 becomes 1. A change from 0 to 7 is merged with ancestor 1 and
        // source 7, a change from 3 to 7 with ancestor 3.
        ancestorVersion =
            CZQStringFromQString(QString::number(change->m_startVersion ? change->m_startVersion : 1));
        sourceVersion = CZQStringFromQString(QString::number(change->m_endVersion));
        destinationVersion = destination->m_version;
    } else {
        CMOXComms::AncestorQuery query;
        query.firstFile = destinationPath;
        query.firstBranch = m_strToBranch;
        query.secondFile = sourcePath;
        query.secondBranch = m_strFromBranch;
        query.secondVersion = source->m_version;
        CMOXComms::CommonAncestor ancestor;
        const uint8_t status = comms->GetCommonAncestor(query, ancestor).status;
        // The reply is copied before its status is judged, since a missing ancestor is accepted as
        // long as the versions of both files were found. The ancestor version is then blank, which
        // later selects the merge without an ancestor.
        ancestorPath = ancestor.file;
        ancestorBranch = ancestor.branch;
        ancestorVersion = ancestor.version;
        destinationVersion = ancestor.firstVersionFound;
        sourceVersion = ancestor.secondVersionFound;
        if (status == kNoCommonAncestor && !sourceVersion.IsEmpty() && !destinationVersion.IsEmpty())
            ancestorVersion = CZQString();
        else if (status != kCmdStatusOK)
            return status;
    }
    // Falls back on the listed source version when the reply named none; a duplicate has no source
    // record and keeps the change's end version.
    if (sourceVersion.IsEmpty() && source) sourceVersion = source->m_version;
    const CZQString localPath = CZQStringFromQString(ToQString(Joined(workingDir, name)));

    // 3. The check-out, with where the change comes from.
    QString checkoutComment;
    if (change) {
        checkoutComment = QStringLiteral("Duplicate Changes Check Out\nDuplicate from branch: ") +
                          ToQString(m_strFromBranch) + QStringLiteral("\nDuplicate changes from: ") +
                          ToQString(ancestorVersion) + QStringLiteral(" to ") + ToQString(sourceVersion);
    } else {
        checkoutComment = m_bPromote ? QStringLiteral("Promote Check Out\nPromote from branch: ")
                                     : QStringLiteral("Rebase Check Out\nRebase from branch: ");
        checkoutComment += ToQString(m_strFromBranch);
        checkoutComment += m_bPromote ? QStringLiteral("\nPromote from version: ")
                                      : QStringLiteral("\nRebase from version: ");
        checkoutComment += ToQString(sourceVersion);
    }
    // The user's text follows the generated lines, and only when comments are being edited.
    if (m_editComments) checkoutComment += QStringLiteral("\n\n") + GetComments();
    {
        prefix = "Error checking out file \"%1\": ";
        CMOXProgressDlg progress(this, CZQString("Check Out"), true);
        progress.hide();
        CMOXDesktopCheckout checkout(this, doc, &progress);
        checkout.options.branch = m_strToBranch;
        // The same version that is later written to the metadata line as the one merged against.
        checkout.options.version = destinationVersion;
        checkout.options.comment = CZQStringFromQString(checkoutComment);
        checkout.options.localDirectory = workingDir;
        checkout.options.checkoutType = change ? 6 : m_bPromote ? 2 : 1;
        checkout.options.sourceBranch = m_strFromBranch;
        checkout.options.sourceVersion = sourceVersion;
        checkout.options.userName = comms->GetUserName();
        const CMOXResult& result = checkout.OneFile(Joined(repository, name));
        uint8_t status = result.status;
        // A file that is already checked out is no obstacle: the merge goes on with the local
        // copy.
        if (status == kCmdStatusAlreadyCheckedOut) status = kCmdStatusOK;
        if (status != kCmdStatusOK) {
            // Handed to the connection object because the caller asks that object for the result
            // it shows.
            if (!result.text.IsEmpty()) comms->SetLastErrorMessage(result.text);
            return status;
        }
    }

    // 4. The merge tool on the local copy; an unchanged file is no merge.
    const CMOXFileListObj& typed = change ? *destination : *source;
    const CZQString encoding = MOXEncodingForFileType(doc, typed.m_repositoryPath, typed.m_fileType);
    // Taken after the check-out, which may itself write the local file; an earlier time would make
    // that look like a finished merge.
    const struct timespec before = ModifiedTime(localPath);
    // Without an ancestor version the tool gets just the source and the local copy; otherwise it
    // gets the ancestor's branch, version and path as well.
    const bool merged =
        ancestorVersion.IsEmpty()
            ? doc->LaunchMerge(m_strFromBranch, sourceVersion, sourcePath, localPath, typed.m_fileType,
                               encoding, this, nullptr)
            : doc->LaunchMerge(ancestorBranch, m_strFromBranch, ancestorVersion, sourceVersion, ancestorPath,
                               sourcePath, localPath, typed.m_fileType, false, encoding, this, nullptr,
                               change != nullptr);
    if (!merged) return kCmdStatusCancelled;
    const struct timespec after = ModifiedTime(localPath);
    // Nanoseconds are compared too, so a quick save within the same second still counts. Returning
    // here does not undo the check-out, and a later attempt passes through the already checked out
    // case above.
    if (after.tv_sec == before.tv_sec && after.tv_nsec == before.tv_nsec) return kCmdStatusCancelled;

    // 5. The metadata line names the version merged against.
    {
        prefix = "Error with merging \"%1\": ";
        CZQString folder, file;
        GetDirectoryFromFullFilePathname(localPath, folder);
        GetFilenameFromFullFilePathname(localPath, file);
        CMOXClientHiddenFile metadata(folder);
        if (!metadata.DoesHiddenFileExist()) return kNoMetadataFile;
        uint64_t checksum = 0;
        CVRDateTime time;
        CZQString version, mergedWith;
        uint32_t archiveId = 0, secondId = 0;
        // Reads the line and writes it back with the same checksum, time, version and ids,
        // replacing just the merged-with version. If the read fails, the write is skipped, so
        // unread values never reach the file.
        if (!metadata.GetMOXFileInfo(file, checksum, &time, &version, &mergedWith, &archiveId, &secondId) ||
            !metadata.UpdateServerFileInfo(file, checksum, time, &version, &destinationVersion, &archiveId,
                                           &secondId))
            return kMetadataNotUpdated;
    }

    // 6. The check-in of the merged file.
    prefix = kFileInfoPrefix;
    // Confirms that the file is still listed in the To branch before the check-in. This frees the
    // earlier listing, so its entries can't be used from here on.
    if (const uint8_t status = ListFile(*comms, repository, m_strToBranch, name, listing)) return status;
    if (!listing.file) return kNoReplyData;
    prefix = "Error checking in file \"%1\": ";
    CMOXProgressDlg progress(this, CZQString("Checking In Files..."), true);
    progress.hide();
    CMOXDesktopCheckin checkin(this, doc, &progress);
    CMOXCheckinOptions& options = checkin.options;
    options.branch = m_strToBranch;
    options.repository = repository;
    options.localDirectory = workingDir;
    options.userName = comms->GetUserName();
    options.comment = m_editComments ? CZQStringFromQString(GetComments()) : CZQString();
    options.eolGiven = true;
    options.eolFormat = doc->GetEOLFormat();
    // The id only decides whether a label is applied; the check-in takes the name from the combo's
    // current entry, so the combo must still show the label the id belongs to.
    if (labelToApply != kNoLabel && m_comboLabel->currentIndex() >= 0)
        options.checkinLabel = CurrentRawName(*m_comboLabel);
    const CMOXResult& result = checkin.Run({name});
    if (!result.text.IsEmpty()) comms->SetLastErrorMessage(result.text);
    // The run's own result is checked first, then the status of its one file, since the run can
    // succeed while the file does not. Only after both is the file's new version read.
    if (!result.Ok()) return result.status;
    if (checkin.FirstStatus() != kCmdStatusOK) return checkin.FirstStatus();
    newVersion = checkin.Files().front().version;
    return kCmdStatusOK;
}

void CMOXPromoteRebaseFailedDlg::UpdateSelectedItemAfterLocalMergeAndCheckin(CMOXFileListObj* source,
                                                                             CMOXFileListObj* destination,
                                                                             const CZQString& newVersion) {
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t k = IndexOfRow(row);
        // Finds the row by the identity of its two records, not by name, so the caller must pass
        // the very objects held in the lists.
        if (SourceOf(row) != source || !m_pDestinationFiles ||
            m_pDestinationFiles->FetchMOXFileListObjAt(k) != destination)
            continue;
        const uint32_t reason = GetBranchReasonAtIndex(k);
        // Only rows that were waiting for a merge are rewritten; with any other reason the row and
        // its version stay as they are.
        if (reason != eBranchReasonModifiedNeedsMerge && reason != eBranchReasonMergeConflict &&
            reason != eBranchReasonCommonAncestorNotFound)
            return;
        // Changes the record in m_pDestinationFiles itself, so a later Attach works with the
        // version just checked in.
        destination->m_version = newVersion;
        const uint32_t action = m_bPromote ? eBranchActionPromote : eBranchActionRebase;
        // Whichever of the three reasons the row had, it now reads as a needed merge, paired with
        // the promote or rebase action. The codes are stored as well as drawn because Attach reads
        // them back by index.
        SetBranchReasonAtIndex(k, eBranchReasonModifiedNeedsMerge);
        SetBranchActionAtIndex(k, action);
        RenderRow(row, action, eBranchReasonModifiedNeedsMerge, *source);
        // Set after RenderRow so that this icon is the one that stays; without a loaded pixmap the
        // icon is blank.
        row->setIcon(kColumnStatus, g_ppixmapListOk ? *g_ppixmapListOk : QPixmap());
        return;
    }
}
