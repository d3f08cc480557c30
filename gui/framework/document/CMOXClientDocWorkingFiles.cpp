// The client document's view of the files the connection's user has
// checked out, and of working folders whose metadata file belongs to
// another branch or repository.
#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"

bool CMOXClientDoc::IsFileCheckedOutByMe(const CMOXFileListObj* file) {
    CMOXComms* comms = Comms();
    if (!file || !comms) return false;
    // An empty name is nobody's check-out.
    if (file->m_checkedOutBy.IsEmpty()) return false;
    return file->m_checkedOutBy.Compare(comms->GetUserName(), true) == 0 ||
           comms->GetOldUsernames().IsStringInList(file->m_checkedOutBy, true);
}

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
        CVRMessageBox box(text, parent, icon, CVRMessageBox::MBYes,
                          severalFiles ? CVRMessageBox::MBYesAll : CVRMessageBox::MBNo,
                          severalFiles ? CVRMessageBox::MBNo : CVRMessageBox::MBNone);
        const int answer = box.exec();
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
