// The code review window's file commands beyond opening files in it: Open
// With (the reviewed versions against the one before them, or one version
// viewed), marking files completed or not for the current user, deleting
// them from the review, and Go to File.
#include <QAction>
#include <QFileDialog>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXCodeReviewBundles.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// slotDeleteFiles passes both numbers to CanUserDo. kRightDelete is required of everyone;
// kRightEditOthers matters only for a user who is not among the review's authors.
constexpr uint32_t kRightEditOthers = 93;
constexpr uint32_t kRightDelete = 94;

CZQString Number(uint32_t value) { return CZQString(std::to_string(value).c_str()); }

// "program "%1" "%2"" for two files, "program "%1"" for one; empty without
// a program.
CZQString CommandTemplate(const CZQString& program, bool two) {
    // Only the placeholders are quoted here, so a program path with spaces must arrive already
    // quoted. The configured and Guiffy commands hand in an empty program and so pass on an empty
    // command.
    if (program.IsEmpty()) return CZQString();
    CZQString text = program;
    text += " \"%1\"";
    if (two) text += " \"%2\"";
    return text;
}

bool HasID(const CAdvDynamicArray& ids, uint32_t id) {
    // The array counts from 1, so the last valid index is GetCount() itself.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

void AddUnique(CAdvDynamicArray& ids, uint32_t id) {
    // Keeps each id once, in the order first met, so a file selected twice is sent once.
    if (!HasID(ids, id)) ids.AddUInt32(id);
}

}  // namespace

// ---------------------------------------------------------------- open with

void CMOXCodeReviewWindow::slotOpenFilesWithConfigured() {
    // kNotSet means the user chose no tool for this call; OpenWith_Private also uses it to tell
    // PerformDiff whether a kind was asked for explicitly.
    if (ActionAvailable(m_fileActions->actionCRFilesOpenWithConfigured))
        OpenWith_Private(CMOXDiffMergeSettings::kNotSet, CZQString());
}

void CMOXCodeReviewWindow::slotOpenFilesWithGuiffy() {
    if (ActionAvailable(m_fileActions->actionCRFilesOpenWithGuiffy))
        OpenWith_Private(CMOXDiffMergeSettings::kGuiffy, CZQString());
}

void CMOXCodeReviewWindow::slotOpenFilesWithOther() {
    if (!ActionAvailable(m_fileActions->actionCRFilesOpenWithOther)) return;
    // A cancelled dialog returns an empty string, and nothing is opened.
    const QString program = QFileDialog::getOpenFileName(this, QStringLiteral("Browser Application?:"));
    if (program.isEmpty()) return;
    // The quotes keep a path with spaces as one word once CommandTemplate appends the file
    // placeholders to it.
    CZQString quoted("\"");
    quoted += CZQStringFromQString(program);
    quoted += "\"";
    OpenWith_Private(CMOXDiffMergeSettings::kSelectedApplication, quoted);
}

void CMOXCodeReviewWindow::OpenWith_Private(int32_t kind, const CZQString& program) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    // The options can be null. They are needed only for the encoding when a branch's name cannot
    // be resolved, so a failed lookup does not stop the command.
    const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(m_mainlineName, true, nullptr);
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    CMOXBranchTreeModel* branches = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // Each file is handled on its own: a failed fetch skips to the next file instead of ending the
    // whole command.
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXCodeReviewFile& file = *files.FetchCodeReviewFileAtNonConst(i);
        uint32_t oldest = 0, newest = 0;
        file.GetOldestAndNewestVersions(oldest, newest);
        CZQString path = file.m_repository;
        path += "/";
        path += file.m_fileName;
        // The branch is looked up in the mainline that heads the file's own repository path, not
        // in m_mainlineName. An empty branch name, which also results when there is no tree model,
        // sends the file down the routes that fetch by branch id.
        CZQString mainline;
        GetRootFromRepoPath(file.m_repository, mainline);
        const CZQString branchName = branches ? branches->FindBranchNameByID(file.m_branch, mainline) : CZQString();
        // A comparison needs a version before the oldest reviewed one. With versions 4 to 6 under
        // review, version 3 is compared with 6; with only version 4, it is 3 with 4. When the
        // oldest is 1 nothing precedes it, and the file is viewed instead.
        if (file.m_versions.GetCount() > 0 && oldest > 1) {
            CZQString from = Number(oldest - 1);
            CZQString to = Number(newest);
            const CZQString command = CommandTemplate(program, true);
            // The file's type, and the encoding set for it, are those of the
            // first version fetched: no request of its own.
            if (!branchName.IsEmpty()) {
                // Branch and path are given twice because both sides are the same file; only the
                // versions differ.
                doc->LaunchDiff(this, branchName, branchName, path, path, from, to, kMOXFileTypeUnknown,
                                CZQString(), kind, command);
                continue;
            }
            // A branch the user may not see: both versions by the branch's id.
            // Each temporary file goes with its owner, which the tool may keep.
            MOXFetchedVersion first, second;
            if (!CMOXClientDifferencesUtils::GetFileFromServer(this, doc, file.m_branch, path, from, first)) continue;
            // Ownership is taken before the second fetch, so that the first temporary file is
            // released when that fetch fails and the loop moves on.
            std::unique_ptr<CZQRequestFileTransferResponse> ownFirst = MOXTemporaryFileOwner(first.path);
            if (!CMOXClientDifferencesUtils::GetFileFromServer(this, doc, file.m_branch, path, to, second)) continue;
            std::unique_ptr<CZQRequestFileTransferResponse> ownSecond = MOXTemporaryFileOwner(second.path);
            // The titles show the version the fetch reported, and fall back to the number asked
            // for when it reported none.
            if (!first.version.IsEmpty()) from = first.version;
            if (!second.version.IsEmpty()) to = second.version;
            CZQString title1 = path, title2 = path;
            // The branch's name could not be resolved, so the title says so in its place.
            title1 += ", Branch <restricted> , Version ";
            title1 += from;
            title2 += ", Branch <restricted> , Version ";
            title2 += to;
            CZQString encoding;
            // The first version's type decides the encoding for both sides. Without options the
            // encoding stays empty.
            if (options) options->GetEncodingForFileType(int16_t(first.fileType), encoding);
            const CMOXDiffMergeSettings* row = doc->GetDiffMergeSettingsForFile(path, first.fileType, true);
            const CZQString local1 = first.path;
            const CZQString local2 = second.path;
            // The owners let go here so that PerformDiff can take the responses over. This relies
            // on PerformDiff setting to null each pointer it keeps; otherwise the deletes below
            // would free a file still in use.
            CZQRequestFileTransferResponse* response1 = ownFirst.release();
            CZQRequestFileTransferResponse* response2 = ownSecond.release();
            doc->PerformDiff(this, local1, local2, row, encoding, title1,
                             title2, CZQString(), response1, response2, kind, command,
                             kind != CMOXDiffMergeSettings::kNotSet);
            // Frees what PerformDiff did not keep; deleting a null pointer does nothing.
            delete response1;
            delete response2;
            continue;
        }
        // The version is named only when the oldest is 1. Any other value that gets here, such as
        // 0 for a file without versions, leaves it empty.
        const CZQString version = oldest == 1 ? CZQString("1") : CZQString();
        // One file is opened, so the command gets "%1" alone.
        const CZQString command = CommandTemplate(program, false);
        if (!branchName.IsEmpty()) {
            // With a known branch the document is given the branch, repository and file name, and
            // no temporary copy is made here.
            doc->LaunchEditFile(branchName, file.m_repository, file.m_fileName, version, CZQString(), true, false,
                                this, nullptr, nullptr, nullptr, command);
            continue;
        }
        MOXFetchedVersion fetched;
        if (!CMOXClientDifferencesUtils::GetFileFromServer(this, doc, file.m_branch, path, version, fetched)) continue;
        // An outside program opens the copy after it was started: the
        // document keeps it until the tools are done. The client's own
        // viewers have read it by now.
        std::unique_ptr<CZQRequestFileTransferResponse> copy = MOXTemporaryFileOwner(fetched.path);
        const bool outside = doc->OpensLocalFileOutside(fetched.path, true, command);
        // The launch must stand first in the condition, since it has to run whether or not the
        // program is an outside one. Only a successful launch of an outside program hands the copy
        // over; otherwise it goes at the end of this pass.
        if (doc->LaunchEditFile(CZQString(), nullptr, version, fetched.path, true, true, this, nullptr, nullptr,
                                nullptr, command) &&
            outside)
            doc->KeepExternalToolTransfers(copy.release(), nullptr);
    }
}

// ---------------------------------------------------------------- marking

void CMOXCodeReviewWindow::SendMark(const CAdvDynamicArray& ids, bool complete, bool closeTabs) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // An empty list is sent all the same: the reply decides the refresh, and
    // the window is reloaded even when none of the files were this user's.
    if (!comms) return;
    // The mark belongs to one reviewer, so the request carries the user's id along with the files.
    const uint32_t user = CurrentUserID();
    const uint8_t status = complete ? comms->MarkCodeReviewFilesComplete(m_mainlineName, m_reviewID, ids, user)
                                    : comms->UnmarkCodeReviewFilesAsComplete(m_mainlineName, m_reviewID, ids, user);
    // Status 11 is reported here as a failure like any other, and still leads to the refresh
    // below.
    if (status != kCmdStatusOK) {
        MOXShowFailure(this,
                       CZQString(complete ? "Error marking code review file completed: "
                                          : "Error marking code review file as not completed: "),
                       comms->ResultOf(status), g_ppixmapMarkAsComplete);
    }
    // 11 comes back when a file was already in the state asked: the marks
    // did change, so the window shows them.
    if (status == kCmdStatusOK || status == kCmdStatusInvalidParameter) {
        // Tabs go before the refresh, so it runs with only the remaining ones open. Unmarking
        // passes false and leaves its tabs alone.
        if (closeTabs) CloseOpenCodeReviewFileTabsForFiles(ids);
        RefreshView();
    }
}

void CMOXCodeReviewWindow::slotMarkAsComplete() {
    if (!GetClientDoc() || !ActionAvailable(m_fileActions->actionCRFilesMarkAsComplete)) return;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    // The question comes when the selection is at least as large as the user's assigned count:
    // with 3 assigned, selecting 3 asks and selecting 2 does not. Answering no sends nothing.
    if (files.GetCount() >= GetAssignedFileCountForCurrentUser() &&
        !VRMessageBoxYesNo(CZQString("Are you finished reviewing all files for this code review?"), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning)) {
        slotFileSelectionChanged();
        return;
    }
    const uint32_t user = CurrentUserID();
    CAdvDynamicArray ids(4);
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXCodeReviewFile* file = files.FetchCodeReviewFileAtNonConst(i);
        // Selected files that are not currently this user's to review are dropped, so the list may
        // end up shorter than the selection, or empty.
        if (file->m_reviewers.IsUserCurrentlyAssignedReviewer(user)) AddUnique(ids, file->GetDBRecordID());
    }
    SendMark(ids, true, true);
    slotFileSelectionChanged();
}

void CMOXCodeReviewWindow::slotMarkAsComplete(const QString& sMainline, const uint32_t idCodeReview,
                                              const uint32_t idCodeReviewFile) {
    // The file comes from the arguments, not from the list's selection, so ActionAvailable is not
    // consulted. Mainline and review id must both match, because a review is identified by the
    // pair; calls for another review are ignored.
    if (idCodeReviewFile == kNone || !GetClientDoc() || idCodeReview != m_reviewID ||
        CZQStringFromQString(sMainline) != m_mainlineName)
        return;
    // One file is about to be marked, so a count of 1 means it is the last and the user is asked;
    // with 2 left there is no question.
    if (GetAssignedFileCountForCurrentUser() <= 1 &&
        !VRMessageBoxYesNo(CZQString("Are you finished reviewing all files for this code review?"), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning)) {
        slotFileSelectionChanged();
        return;
    }
    CAdvDynamicArray ids(4);
    ids.AddUInt32(idCodeReviewFile);
    SendMark(ids, true, true);
    slotFileSelectionChanged();
}

void CMOXCodeReviewWindow::slotUnmarkAsComplete() {
    if (!GetClientDoc() || !ActionAvailable(m_fileActions->actionCRFilesUnmarkAsComplete)) return;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    const uint32_t user = CurrentUserID();
    CAdvDynamicArray ids(4);
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXCodeReviewFile* file = files.FetchCodeReviewFileAtNonConst(i);
        // This tests IsUserAssignedReviewer where marking tests IsUserCurrentlyAssignedReviewer,
        // so the two commands choose from the same selection by different rules.
        if (file->m_reviewers.IsUserAssignedReviewer(user)) AddUnique(ids, file->GetDBRecordID());
    }
    // Unmarking asks no question and keeps the files' tabs open.
    SendMark(ids, false, false);
    slotFileSelectionChanged();
}

void CMOXCodeReviewWindow::slotUnmarkAsComplete(const QString& sMainline, const uint32_t idCodeReview,
                                                const uint32_t idCodeReviewFile) {
    // The same filter as in the marking slot: no file, or another review, means nothing to do.
    if (idCodeReviewFile == kNone || !GetClientDoc() || idCodeReview != m_reviewID ||
        CZQStringFromQString(sMainline) != m_mainlineName)
        return;
    CAdvDynamicArray ids(4);
    ids.AddUInt32(idCodeReviewFile);
    SendMark(ids, false, false);
    slotFileSelectionChanged();
}

// ---------------------------------------------------------------- delete

void CMOXCodeReviewWindow::slotDeleteFiles() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !ActionAvailable(m_fileActions->actionCRFilesDelete) ||
        !CanUserDo(kRightDelete))
        return;
    // Null when the review is no longer in the model; the deletion is then skipped. The pointer is
    // not used after RefreshView, which may replace the record behind it.
    const CMOXCodeReview* review = LookUpReview();
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    if (review && files.GetCount() > 0) {
        // An author may delete without kRightEditOthers; anyone else needs it in addition to
        // kRightDelete, which was checked above.
        if (!CanUserDo(kRightEditOthers) && !HasID(review->m_authors, CurrentUserID())) {
            VRMessageBox(CZQString("Unable to delete the selected code review files because you do not have the "
                                   "required permissions."),
                         this, QMessageBox::Warning, g_ppixmapDelete);
            return;
        }
        if (VRMessageBoxYesNo(
                CZQString("Are you sure you want to delete the selected code review files?\nThere is no undo available."),
                this, false, CZQString(kMOXProductName), QMessageBox::Warning)) {
            CVRChangeCursor wait(Qt::WaitCursor);
            // Refreshed when the server answered the files, also with a
            // refusal: a refused file stays listed, the others go.
            const CMOXResult result =
                MOXDeleteCodeReviewFiles(*doc->Comms(), m_mainlineName, review->GetDBRecordID(), files);
            // Called without testing the result first, so it relies on MOXShowFailure showing
            // nothing for a success.
            MOXShowFailure(this, CZQString("Error deleting code review files: "), result, g_ppixmapDelete);
            // A path in a failed result is the sign that the server got as far as the files. A
            // failure without one leaves the view as it is.
            if (result.Ok() || !result.path.IsEmpty()) RefreshView();
        }
    }
    slotFileSelectionChanged();
}

// ---------------------------------------------------------------- go to file

void CMOXCodeReviewWindow::slotGoToFile() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // The review is looked up only to make sure it is still in the model; the link itself is built
    // from the file and the connection.
    if (!cache || !doc->Comms() || !LookUpReview() || !GetHooks().goToLink) return;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    // A link names one file, so an empty or multiple selection opens nothing.
    if (files.GetCount() != 1) return;
    const CMOXCodeReviewFile& file = *files.FetchCodeReviewFileAtNonConst(1);
    CZQString mainline;
    GetRootFromRepoPath(file.m_repository, mainline);
    CMOXBranchTreeModel* branches = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // The name stays empty when the branch cannot be resolved, and goes into the link record that
    // way.
    const CZQString branch = branches ? branches->FindBranchNameByID(file.m_branch, mainline) : CZQString();
    CMOXComms* comms = doc->Comms();
    // Repository "Main/src" and file "a.cpp" give "Main/src/a.cpp".
    CZQString path = file.m_repository;
    path += "/";
    path += file.m_fileName;
    // The server's address and port go into the link, with the port as decimal text, so that it
    // identifies this connection's server as well as the file.
    const CMOXHyperlinkData_SourceView record(CZQString(), comms->GetServerAddress(),
                                              CZQString(std::to_string(comms->GetServerPort()).c_str()), branch, path,
                                              CZQString());
    CZQString link;
    // Nothing is opened when no link can be built from the record.
    if (!CMOXHyperlink::Build(link, record)) return;
    GetHooks().goToLink(doc, link);
}
