// The client document's view of the files the connection's user has
// checked out, of the working directory of a file's repository, and of
// working folders whose metadata file belongs to another branch or
// repository.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr unsigned long kMismatchQuestionBytes = 1024;

}  // namespace

// Matches the name recorded on the file against the connection's current user name first, then
// against its list of old user names, so a check-out made under an earlier name still counts as
// the user's own. A null file or a document without a connection gives false.
bool CMOXClientDoc::IsFileCheckedOutByMe(const CMOXFileListObj* file) {
    CMOXComms* comms = Comms();
    if (!file || !comms) return false;
    // An empty name is nobody's check-out.
    if (file->m_checkedOutBy.IsEmpty()) return false;
    return file->m_checkedOutBy.Compare(comms->GetUserName(), true) == 0 ||
           comms->GetOldUsernames().IsStringInList(file->m_checkedOutBy, true);
}

// Tells only where the file is checked out, not by whom; IsFileCheckedOutByMe answers that part.
// The checked-out flag must be set, whatever the computer field holds.
bool CMOXClientDoc::IsFileCheckedOutOnThisMachine(const CMOXFileListObj* file) {
    if (!file || !(file->m_flags & CMOXFileListObj::kFlagCheckedOut)) return false;
    // A check-out that records no computer counts as made here, and this is decided before the
    // connection is needed. With a computer recorded, a missing connection gives false.
    if (file->m_checkoutComputer.IsEmpty()) return true;
    CMOXComms* comms = Comms();
    return comms && file->m_checkoutComputer.Compare(comms->GetClientDescription()) == 0;
}

namespace {

// The flag of a repository entry whose working directory is inherited.
constexpr uint32_t kFlagInheritedWorkingDir = 0x8;

}  // namespace

uint8_t CMOXClientDoc::GetFileVersionInRelatedBranch(QWidget* parent, const CZQString& branch,
                                                     const CZQString& filePath, const CZQString& version,
                                                     CZQString& relatedBranch, CMOXFileListObj*& file,
                                                     uint32_t* relatedVersion) {
    // The outputs are cleared before the first return, so a caller never reads a stale pointer or
    // version when there is no connection. In that case relatedBranch stays as it was and no
    // message is shown; only a failed request reports one.
    file = nullptr;
    if (relatedVersion) *relatedVersion = 0;
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    const uint8_t status =
        comms->GetFileVersionInRelatedBranch(branch, filePath, version, relatedBranch, file, relatedVersion);
    if (status != kCmdStatusOK) MOXShowFailure(parent, CZQString("Annotate error: "), comms->ResultOf(status));
    return status;
}

// Each pass reads the repository and file entries anew and ends the loop unless the user has just
// set a folder. For example, pass one finds no folder and the user sets one in the dialog; the
// result is still OK, so pass two fetches again and returns the folder now recorded. On failure or
// cancel, workingDir and file keep their old contents.
uint8_t CMOXClientDoc::GetWorkingDirForFile(const CZQString& branch, const CZQString& repository,
                                            const CZQString& fileName, bool ask, QWidget* parent,
                                            CZQString& workingDir, CMOXFileListObj* file) {
    CMOXComms* comms = Comms();
    CMOXResult result = CMOXResult::Of(comms ? kCmdStatusOK : kCmdStatusClientFailure);
    while (comms && result.Ok()) {
        CMOXFileList* raw = nullptr;
        result = comms->ResultOf(
            comms->GetFile(repository, branch, fileName, raw, nullptr, CZQString(), false, nullptr, 0));
        // Owns the list before the status is looked at, so a list that comes with a failed request
        // is freed too. The entry and folder pointers below point into it and are good for this
        // pass only.
        std::unique_ptr<CMOXFileList> list(raw);
        if (!result.Ok()) break;
        const CMOXFileListObj* entry = list ? list->FetchMOXFileListObjAt(1) : nullptr;
        // The reply must start with the repository's entry; the file's own entry, if there is one,
        // is second.
        if (!entry || !entry->IsRepository()) {
            result = CMOXResult::Of(kCmdStatusRecordNotFound);
            break;
        }
        const CZQString* folder = entry->GetCheckoutWorkDir();
        // With ask false, a repository without a folder still ends in OK with an empty workingDir,
        // so such callers have to test the string as well as the status.
        if ((folder && !folder->IsEmpty()) || !ask) {
            workingDir = folder ? *folder : CZQString();
            const CMOXFileListObj* found = list->FetchMOXFileListObjAt(2);
            if (file && found) file->CopyFrom(*found);
            break;
        }
        CZQString question("No working directory is set for path \"");
        question += repository;
        question += "\".  Would you like to set one now?";
        if (!VRMessageBoxYesNo(question, parent, true, CZQString("Set Working Directory?"), QMessageBox::Warning)) {
            result = CMOXResult::Of(kCmdStatusCancelled);
            break;
        }
        if (!MOXOpeners::Ask<CMOXWorkingFolderOpener>(*this, parent, branch, entry->m_repositoryPath,
                                                      folder ? *folder : CZQString(),
                                                      (entry->m_flags & kFlagInheritedWorkingDir) != 0))
            result = CMOXResult::Of(kCmdStatusCancelled);
    }
    // Every way out of the loop comes through here, as does a missing connection, which skips the
    // loop with a client failure.
    MOXShowFailure(parent, CZQString("Error determining working directory: "), result);
    return result.status;
}

// The ask flag belongs to the caller and carries the answer from one directory to the next. With
// five mismatched directories, Yes to the first and Yes to All to the second, two questions appear
// and the last three are switched without asking. A cancelled question leaves the metadata
// untouched.
uint8_t CMOXClientDoc::HandleBranchRepoMismatchInHiddenFile(bool& ask, const CZQString& branch,
                                                           const CZQString& repository, const CZQString& directory,
                                                           QWidget* parent, QPixmap* icon,
                                                           CMOXCachedClientHiddenFile*& metadata,
                                                           const CZQString& mainlineId, uint32_t branchRepoId,
                                                           bool severalFiles) {
    if (ask) {
        CZQString text("A different branch or repository is already associated with the directory:\n\t");
        text += directory;
        text += "\nGetting files to this location will reset the branch and repository associated with this "
                "directory.\nDo you want to continue?";
        // Formatted into 1024 bytes, the last for the end of the text: a
        // longer question is cut at a whole character.
        QString question = ToQString(text);
        // The text is replaced only when something was cut; a question of up to 1023 bytes is
        // shown as first built.
        if (truncateQStringAfterByte(question, kMismatchQuestionBytes - 1)) text = CZQStringFromQString(question);
        CVRMessageBox box(text, parent, icon, CVRMessageBox::MBYes,
                          severalFiles ? CVRMessageBox::MBYesAll : CVRMessageBox::MBNo,
                          severalFiles ? CVRMessageBox::MBNo : CVRMessageBox::MBNone);
        const int answer = box.exec();
        // Anything but the two Yes answers counts as a refusal.
        if (answer != CVRMessageBox::MBYes && answer != CVRMessageBox::MBYesAll) return kCmdStatusCancelled;
        if (answer == CVRMessageBox::MBYesAll) ask = false;
    }
    if (!metadata || !metadata->SetWorkingDirectorySwitch(branch, repository, mainlineId, branchRepoId))
        return kCmdStatusClientFailure;
    return kCmdStatusOK;
}

uint8_t CMOXClientDoc::HandleBranchRepoMismatchInHiddenFile(bool& ask, CMOXLocalQuestion& question, QWidget* parent,
                                                           QPixmap* icon, bool severalFiles) {
    return HandleBranchRepoMismatchInHiddenFile(ask, question.branch, question.repository, question.path, parent,
                                                icon, question.metadata, question.mainlineId, question.branchRepoId,
                                                severalFiles);
}
