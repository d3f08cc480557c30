#include "gui/run/CMOXDesktopCheckin.h"

#include <sys/stat.h>

#include <QIcon>
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const kMOXCheckInTitle = "Check In Files";
const char* const kMOXCheckInErrorPrefix = "Error checking in files: ";
const char* const kMOXCannotCheckInText = "The following file cannot be checked in: \n%s\n%s";
const char* const kMOXAutoMergeFailedText =
    "The automatic merge has failed.  Do you want to locally merge \"%1\" with the latest server version?";
const char* const kMOXCheckInMergeAgainQuestion =
    "The server version of \"%1\" has been updated since your last local merge.  Would you like to locally "
    "merge again?";
const char* const kMOXCheckInConflictsResolvedQuestion =
    "Have all merge conflicts with \"%1\" been resolved?";
const char* const kMOXCheckInLinkErrorPrefix = "Error linking with %DFLS_L%: ";
const char* const kMOXCheckInCommentsTitle = "Check In Comments";
const char* const kMOXCheckInApplyToRemainingText = "&Apply comments to remaining files";
const char* const kMOXCheckInLeftUndoneText = "These files were not checked in:";
const char* const kMOXCheckInOtherLocationQuestion =
    "The file was checked out from a different location.\n\nFile:                          %s\nChecked out from:   "
    "%s\nChecking in from:     %s\n\nDo you want to continue?";
const char* const kMOXCheckInOtherComputerQuestion =
    "The file was checked out from a different computer.\n\nFile:                          %s\nChecked out from:   "
    "%s on %s\nChecking in from:     %s on %s\n\nDo you want to continue?";
const char* const kMOXCheckInOtherLocationAndComputerQuestion =
    "The file was checked out from a different location on a different computer.\n\nFile:                          "
    "%s\nChecked out from:   %s on %s\nChecking in from:     %s on %s\n\nDo you want to continue?";
const char* const kMOXCheckInNoWorkingDirectoryQuestion =
    "The file %s is checked out to %s, but the working directory is not set.\n\nContinue with Check In?";
const char* const kMOXCheckInMissingFileText =
    "The following file cannot be checked in: \n%s \nIt cannot be found in the working directory.";

namespace {

using MOXPathUtils::Std;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// The text with "%1" replaced by value.
CZQString Filled(const char* text, const CZQString& value) {
    std::string filled = text;
    filled.replace(filled.find("%1"), 2, Std(value));
    return Z(filled);
}

// The local file's modification time to the nanosecond (0 when missing).
int64_t ModifiedNs(const CZQString& path) {
    struct stat st;
    if (::lstat(path.GetSafeStringPtr(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The questions of one check-in run: what the user is asked and shown while
// the run (CMOXCheckinRun) goes; their answers go to the run.
struct CheckinQuestions {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg* progress = nullptr;
    CMOXCheckinRun* run = nullptr;
    bool askMissing = true;  // a file missing locally is asked about
    bool cancelAllowed = true;  // the missing-file and location questions offer Cancel
    // One file checked in at once: the questions about a local merge offer
    // no Cancel, and a merge saved at them is checked in again after the
    // conflicts question.
    bool single = false;
    // Such a file's merge, by server path, for merging it again.
    mutable std::map<std::string, CMOXLocalMergeQuestion> merges;

    // The files the walk came to, by server path, and how many of them the
    // bar has counted.
    std::set<std::string> reached;
    size_t counted = 0;

    QWidget* BoxParent() const { return progress ? static_cast<QWidget*>(progress) : parent; }
    bool Cancelled() const { return run->IsCancelled(); }
    // Before anything of a file is done, the progress label shows its
    // server path (and a click on Stop is read); once it is queued or left
    // alone, the bar moves on by the files come to since it last moved
    // (those passed over on the way included).
    void Walked(const CZQString& serverPath, bool done) {
        if (!progress) return;
        if (!done) {
            reached.insert(Std(serverPath));
            progress->SetLabelText(serverPath);
            progress->ProcessEvents();
            return;
        }
        const int steps = static_cast<int>(reached.size() - counted);
        counted = reached.size();
        // A bar not moved yet stands before its first step.
        const int value = std::max(progress->Value(), progress->Minimum());
        if (value >= progress->Maximum()) return;
        shownValue = std::min(value + steps, progress->Maximum());
        progress->SetValue(shownValue);
    }
    // Stop hides the window (the dialog's cancel does, whatever its own
    // settings), yet the run still sends what it queued and may ask about
    // it: the window comes back at once, its bar where it stood and its
    // Stop disabled (it is read once), and stays until the run is over.
    int shownValue = -1;
    bool stopDisabled = false;
    void StopTaken() {
        if (!progress || !progress->WasCancelled()) return;
        if (!stopDisabled) {
            stopDisabled = true;
            progress->setCancelEnabled(false);
        }
        if (progress->Value() < progress->Minimum() && shownValue >= progress->Minimum())
            progress->SetValue(shownValue);
        static_cast<QWidget*>(progress)->show();
    }
    // The run over: the caller's dialog may be closed and stopped again.
    void RunOver() {
        if (progress && stopDisabled) progress->setCancelEnabled(true);
        stopDisabled = false;
    }
    bool ProgressCancelled() const {
        if (!progress) return false;
        progress->ProcessEvents();
        return progress->WasCancelled();
    }
    void Cancel() const {
        run->Cancel();
        if (progress) progress->cancel();
    }
    void Log(const CZQString& localPath, const CZQString& version, bool retrieved = false) const {
        if (!doc) return;
        CZQString line(retrieved ? "Checked in and retrieved file " : "Checked in file ");
        line += localPath;
        if (version.IsEmpty()) {
            line += " (version not updated)";
        } else {
            line += " (version ";
            line += version;
            line += ")";
        }
        doc->AddActivityLogLine(line);
    }
    void Notify(const CMOXTransferEvent& event) {
        switch (event.kind) {
            case CMOXTransferEvent::kCheckedIn:
                if (event.outcome == CMOXTransferEvent::kSkipped) return;
                Log(event.path, event.version, event.outcome == CMOXTransferEvent::kFetched);
                if (event.status == CMOXTransferEngine::kStatusCheckedInWithMessage && !event.text.IsEmpty() &&
                    !Cancelled())
                    CMOXDesktopPrompt::Inform(BoxParent(), event.text);
                return;
            case CMOXTransferEvent::kUncheckedOut:
                if (event.outcome != CMOXTransferEvent::kSkipped) Log(event.path, CZQString());
                return;
            case CMOXTransferEvent::kFileMissing:
                return Missing(event);
            default:
                return;
        }
    }
    // A checked-out file without a local copy: skipped, asked about unless
    // asking is off (with more than one file to go: Skip, Skip All or
    // Cancel, which ends the run with 76; else OK).
    void Missing(const CMOXTransferEvent& event) {
        const size_t at = run->IndexOf(event.text);
        if (!askMissing || Cancelled()) return;
        const std::string text = ZQFillPlaceholders(kMOXCheckInMissingFileText, {Std(event.text)});
        const bool several = progress && progress->Maximum() >= 2;
        std::vector<CVRMessageBox::ButtonId> buttons =
            several ? std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll}
                    : std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBOK};
        std::vector<const char*> captions =
            several ? std::vector<const char*>{"&Skip", "Skip &All"} : std::vector<const char*>{"OK"};
        if (several && cancelAllowed) {
            buttons.push_back(CVRMessageBox::MBCancel);
            captions.push_back("Cancel");
        }
        const int answer = CMOXDesktopPrompt::Ask(BoxParent(), Z(text), buttons, captions,
                                                         CZQString(kMOXProductName));
        if (answer == CVRMessageBox::MBSkipAll) askMissing = false;
        if (several && answer == CVRMessageBox::MBCancel) {
            run->SetStatus(at, kCmdStatusCancelled);
            Cancel();
        }
    }
    // The comments of one file, asked over the progress dialog: OK takes
    // them (stripped) for this file and the next question; its box applies
    // them to the remaining files; Cancel ends the run.
    bool AskComments(const CZQString& mainline, const CZQString& branch, const CZQString& serverPath,
                     CZQString& comment, bool& applyToAll) const {
        if (!doc) return true;
        CGenericFilesCommentsDlg dialog(mainline, doc, CGenericFilesCommentsDlg::kDlgTypeCheckIn,
                                        BoxParent());
        dialog.setWindowTitle(QString::fromUtf8(kMOXCheckInCommentsTitle));
        if (g_ppixmapCheckIn) dialog.setWindowIcon(*g_ppixmapCheckIn);
        dialog.m_peditBranch->setText(ToShownQString(branch));
        dialog.m_peditFiles->setText(ToShownQString(serverPath));
        dialog.m_peditBranch->setReadOnly(true);
        dialog.m_peditFiles->setReadOnly(true);
        dialog.SetCommentsText(comment);
        dialog.SetOptionalCheckbox(CZQString(kMOXCheckInApplyToRemainingText), true, false);
        if (dialog.exec() != QDialog::Accepted) {
            Cancel();
            return false;
        }
        dialog.GetCommentsText(comment);
        comment.TrimLeft();
        comment.TrimRight();
        applyToAll = dialog.GetOptionalCheckboxIsChecked();
        return true;
    }
    // A file merged locally: against the server's current version, whether
    // its conflicts are resolved (Yes checks it in as merged, No leaves it
    // with 231); against an older one, whether to merge again (the merge
    // saved is recorded in the metadata line, and the file, like a skipped
    // one, gets 0 and waits for the next check-in). Cancel ends the run.
    CMOXTransferAnswer LocalMerge(const CMOXLocalMergeQuestion& question) const {
        const size_t at = run->IndexOf(question.serverPath);
        using B = CVRMessageBox;
        if (question.mergedAgainst == question.serverVersion) {
            const CMOXTransferAnswer answer = AskResolved(question.serverPath);
            if (answer == CMOXTransferAnswer::kNo) run->SetStatus(at, kCmdStatusFileSkipped);
            return answer;
        }
        const int answer = AskMergeQuestion(Filled(kMOXCheckInMergeAgainQuestion, question.serverPath),
                                            {B::MBMerge, B::MBSkip, B::MBCancel},
                                            {"&Merge locally", "&Skip this file", "Cancel remaining files"});
        if (!single && answer != B::MBMerge && answer != B::MBSkip) {
            Cancel();
            return CMOXTransferAnswer::kCancel;
        }
        run->SetStatus(at, kCmdStatusOK);
        if (answer != B::MBMerge) return CMOXTransferAnswer::kNo;
        // One file at once goes again with the merge saved, once its
        // conflicts are said to be resolved.
        const CZQString mergedWith = MergeLocally(question);
        if (single && !mergedWith.IsEmpty()) {
            merges[Std(question.serverPath)] = question;
            run->RetryLater(question.serverPath, mergedWith);
        }
        return CMOXTransferAnswer::kNo;
    }
    // A question about a local merge; its last button, "Cancel remaining
    // files", is left out when one file goes at once.
    int AskMergeQuestion(const CZQString& text, std::vector<CVRMessageBox::ButtonId> buttons,
                         std::vector<const char*> captions) const {
        if (single) {
            buttons.pop_back();
            captions.pop_back();
        }
        return CMOXDesktopPrompt::Ask(BoxParent(), text, buttons, captions, CZQString(kMOXCheckInTitle));
    }
    // "Have all merge conflicts with ... been resolved?": Yes, No, and
    // Cancel (which cancels the run).
    CMOXTransferAnswer AskResolved(const CZQString& serverPath) const {
        using B = CVRMessageBox;
        const int answer = AskMergeQuestion(Filled(kMOXCheckInConflictsResolvedQuestion, serverPath),
                                            {B::MBYes, B::MBNo, B::MBCancel},
                                            {"Yes, continue check in", "No, skip this file", "Cancel remaining files"});
        if (answer == B::MBYes) return CMOXTransferAnswer::kYes;
        if (single || answer == B::MBNo) return CMOXTransferAnswer::kNo;
        Cancel();
        return CMOXTransferAnswer::kCancel;
    }
    // The local file merged with the latest version: three-way on the
    // line's version when the folder's metadata file has a line for it,
    // else two-way. A merge saved (the file's time changed) is recorded as
    // made against the version merged with (the line's CRC, time, version
    // and ids kept), which it returns; otherwise an empty text.
    CZQString MergeLocally(const CMOXLocalMergeQuestion& question) const {
        if (!doc) return CZQString();
        CZQString encoding;
        const std::shared_ptr<CMOXMainlineOptions> options =
            doc->ClientCache()->GetMainlineOptions(MOXMainlineOf(question.serverPath), true, nullptr);
        if (options) options->GetEncodingForFileType(static_cast<int16_t>(question.fileType), encoding);
        CMOXClientHiddenFile metadata(question.workDir);
        const CZQString name = Z(NameOf(Std(question.localPath)));
        uint64_t crc = 0;
        CVRDateTime time;
        CZQString version, against;
        uint32_t firstId = 0xFFFFFFFFu, secondId = 0xFFFFFFFFu;
        const bool line = metadata.GetMOXFileInfo(name, crc, &time, &version, &against, &firstId, &secondId);
        const int64_t before = ModifiedNs(question.localPath);
        CZQString mergedWith;
        if (line)
            doc->LaunchMerge(question.branch, question.branch, version, CZQString(), question.serverPath,
                             question.serverPath, question.localPath, question.fileType, false, encoding,
                             BoxParent(), &mergedWith, false);
        else
            doc->LaunchMerge(question.branch, CZQString(), question.serverPath, question.localPath,
                             question.fileType, encoding, BoxParent(), &mergedWith);
        if (ModifiedNs(question.localPath) == before || mergedWith.IsEmpty()) return CZQString();
        if (line) metadata.UpdateServerFileInfo(name, crc, time, &version, &mergedWith, &firstId, &secondId);
        return mergedWith;
    }
    // A failed automatic merge: the file merged locally, then, with the
    // merge saved, whether its conflicts are resolved (Yes checks it in
    // again at once, without the server's merge, naming the version merged
    // with, which mergedWith receives). Only a folder with a metadata file
    // is merged. Skip leaves it with 24; Cancel ends the run. The merge
    // takes the listed file's type (a type the user's tools cannot merge is
    // only reported). One file at once goes again once the run is over, and
    // is asked about its conflicts then.
    CMOXTransferAnswer AutoMergeFailed(const CMOXCheckinRefusal& refusal, CZQString& mergedWith) const {
        using B = CVRMessageBox;
        std::string text;
        if (!refusal.text.IsEmpty()) text = Std(refusal.text) + "\n";
        std::string question = kMOXAutoMergeFailedText;
        question.replace(question.find("%1"), 2, Std(refusal.serverPath));
        text += question;
        const int answer = CMOXDesktopPrompt::Ask(
            BoxParent(), Z(text), {B::MBMerge, B::MBSkip, B::MBCancel},
            {"&Merge locally", "&Skip this file", "Cancel remaining files"}, CZQString(kMOXCheckInTitle));
        if (answer == B::MBSkip && single) run->SetStatus(refusal.index, kCmdStatusOK);
        if (answer == B::MBSkip) return CMOXTransferAnswer::kNo;
        if (answer != B::MBMerge) {
            Cancel();
            return CMOXTransferAnswer::kCancel;
        }
        CMOXLocalMergeQuestion merge;
        merge.serverPath = refusal.serverPath;
        merge.localPath = refusal.localPath;
        const std::string local = Std(refusal.localPath);
        const size_t slash = local.rfind('/');
        merge.workDir = Z(slash == std::string::npos ? std::string(".") : local.substr(0, slash));
        merge.branch = refusal.branch;
        merge.fileType = refusal.fileType;
        if (!CMOXClientHiddenFile(merge.workDir).DoesHiddenFileExist()) return CMOXTransferAnswer::kNo;
        const CZQString merged = MergeLocally(merge);
        // One file at once: skipped or merged without saving, it is done (0);
        // merged, it goes again and is asked about then.
        if (single) run->SetStatus(refusal.index, kCmdStatusOK);
        if (merged.IsEmpty()) return CMOXTransferAnswer::kNo;
        if (single) {
            merges[Std(merge.serverPath)] = merge;
            run->RetryLater(merge.serverPath, merged);
            return CMOXTransferAnswer::kNo;
        }
        const CMOXTransferAnswer resolved = AskResolved(merge.serverPath);
        if (resolved == CMOXTransferAnswer::kYes) mergedWith = merged;
        return resolved;
    }
    // One file merged locally, before it goes again: the server's version
    // read again; another one than the version merged with asks to merge
    // again (Skip leaves the file with 0, and so does a merge that saves
    // nothing; a merge saved is read against the server again), the same
    // one whether the conflicts are resolved (No leaves it with 231).
    // mergedWith: the version merged with, replaced by a merge made here.
    bool BeforeRetry(const CZQString& serverPath, CZQString& mergedWith) {
        using B = CVRMessageBox;
        const size_t at = run->IndexOf(serverPath);
        const auto merge = merges.find(Std(serverPath));
        for (;;) {
            const CZQString current = merge == merges.end() ? CZQString() : ServerVersion(merge->second);
            // Unread, the version merged with stands.
            if (current.IsEmpty() || current == mergedWith) {
                if (AskResolved(serverPath) == CMOXTransferAnswer::kYes) return true;
                run->SetStatus(at, kCmdStatusFileSkipped);
                return false;
            }
            const int answer = AskMergeQuestion(
                Filled(kMOXCheckInMergeAgainQuestion, serverPath), {B::MBMerge, B::MBSkip, B::MBCancel},
                {"&Merge locally", "&Skip this file", "Cancel remaining files"});
            const CZQString merged = answer == B::MBMerge ? MergeLocally(merge->second) : CZQString();
            if (merged.IsEmpty()) {
                run->SetStatus(at, kCmdStatusOK);
                return false;
            }
            mergedWith = merged;
        }
    }
    // The file's version on the server now; empty when it cannot be read.
    CZQString ServerVersion(const CMOXLocalMergeQuestion& question) const {
        if (!doc || !doc->Comms()) return CZQString();
        const std::string path = Std(question.serverPath);
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return CZQString();
        CMOXConnectionScope connection(*doc->Comms());
        if (connection.Status() != kCmdStatusOK) return CZQString();
        CMOXFileList* list = nullptr;
        const uint8_t status =
            doc->Comms()->GetFile(Z(path.substr(0, slash)), question.branch, Z(path.substr(slash + 1)), list,
                                  nullptr, CZQString(), false, nullptr, 0);
        const CMOXFileListObj* file =
            list && status == kCmdStatusOK ? list->FetchMOXFileListObjAt(2) : nullptr;
        const CZQString version = file && file->IsFile() ? file->m_version : CZQString();
        if (list) list->EmptyListAndDeleteContents();
        delete list;
        return version;
    }
    // A refusal by the trigger script: Skip or Cancel.
    void ScriptRefused(const CMOXCheckinRefusal& refusal) const {
        const std::string text = ZQFillPlaceholders(kMOXCannotCheckInText, {Std(refusal.localPath), Std(refusal.text)});
        const int answer = CMOXDesktopPrompt::Ask(
            BoxParent(), Z(text), {CVRMessageBox::MBSkip, CVRMessageBox::MBCancel},
            {"&Skip this file", "Cancel remaining files"}, CZQString(kMOXCheckInTitle));
        if (answer != CVRMessageBox::MBSkip) Cancel();
    }
    // Any other refusal, shown as it comes; one that ended the run names
    // the files it left undone.
    void Refused(const CMOXCheckinRefusal& refusal) const {
        CZQString text(kMOXCheckInErrorPrefix);
        text += refusal.text;
        if (!refusal.leftUndone.empty()) {
            text += "\n\n";
            text += kMOXCheckInLeftUndoneText;
            for (const CZQString& file : refusal.leftUndone) {
                text += "\n";
                text += file;
            }
        }
        CMOXDesktopPrompt::Ask(BoxParent(), text, {CVRMessageBox::MBOK}, kMOXCheckInTitle);
    }
};

// The text of the question about a file checked out elsewhere.
std::string CheckoutPlaceText(const CMOXOtherFolderQuestion& question) {
    const bool computer = !question.checkoutComputer.IsEmpty();
    const std::string serverPath = Std(question.serverPath);
    const std::string checkoutDir = Std(question.checkoutDir);
    // No working directory: the run's folder is not set.
    const bool unset = question.otherFolder && question.workDir.IsEmpty();
    const std::string workDir = unset ? "<not set>" : Std(question.workDir);
    if (computer)
        return ZQFillPlaceholders(
            question.otherFolder ? kMOXCheckInOtherLocationAndComputerQuestion : kMOXCheckInOtherComputerQuestion,
            {serverPath, checkoutDir, Std(question.checkoutComputer), question.otherFolder ? workDir : checkoutDir,
             Std(question.thisComputer)});
    if (unset) return ZQFillPlaceholders(kMOXCheckInNoWorkingDirectoryQuestion, {serverPath, checkoutDir});
    return ZQFillPlaceholders(kMOXCheckInOtherLocationQuestion, {serverPath, checkoutDir, workDir});
}

}  // namespace

CMOXTransferAnswer MOXAskCheckoutPlace(QWidget* parent, const CMOXOtherFolderQuestion& question,
                                       bool cancelAllowed) {
    std::vector<CVRMessageBox::ButtonId> buttons = {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                    CVRMessageBox::MBNo, CVRMessageBox::MBNoAll};
    if (cancelAllowed) buttons.push_back(CVRMessageBox::MBCancel);
    switch (CMOXDesktopPrompt::Ask(parent, Z(CheckoutPlaceText(question)), buttons, 1, g_ppixmapCheckIn)) {
        case CVRMessageBox::MBYes: return CMOXTransferAnswer::kYes;
        case CVRMessageBox::MBYesAll: return CMOXTransferAnswer::kYesToAll;
        case CVRMessageBox::MBNo: return CMOXTransferAnswer::kNo;
        case CVRMessageBox::MBNoAll: return CMOXTransferAnswer::kNoToAll;
        default: return CMOXTransferAnswer::kCancel;
    }
}

CMOXDesktopCheckin::CMOXDesktopCheckin(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress)
    : m_parent(parent), m_doc(doc), m_progress(progress) {}

uint8_t CMOXDesktopCheckin::FirstStatus() const {
    return m_result.Ok() && !m_files.empty() ? m_files.front().status : m_result.status;
}

const CMOXResult& CMOXDesktopCheckin::Run(const std::vector<CZQString>& items) {
    m_files.assign(items.size(), CMOXCheckinFileResult());
    m_nothingCheckedOut = false;
    m_result = CMOXResult();
    QWidget* const parent = m_parent;
    CMOXClientDoc* const doc = m_doc;
    CMOXProgressDlg* const progress = m_progress;
    if (!doc || !doc->Comms()) return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    // The options as sent: the run fills in the desktop's part.
    CMOXCheckinOptions sent = options;
    if (sent.userName.IsEmpty()) sent.userName = doc->Comms()->GetUserName();
    if (sent.computer.IsEmpty()) sent.computer = doc->Comms()->GetClientDescription();
    // A check-in attached to issues names the issue-tracker exchange it
    // belongs to.
    sent.issueTrackerCookie = doc->Comms()->GetIssueTrackerServerCookie();
    // A repository's listing leaves the user's cloaked repositories out.
    if (!sent.cloaks) sent.cloaks = &doc->GetCloakedRepoList();
    // Each check-in goes with the user's end-of-line format: the copy got
    // back after it has those line ends.
    sent.eolFormat = doc->GetEOLFormat();
    // A file checked in without a new version is recorded as sent, and a
    // folder without a metadata file gets one with its first version.
    sent.recordEveryCheckin = true;
    // The items are one selection: its files go in shared bundles.
    sent.itemsShareBundles = true;
    // An unchanged file's undone check-out that finds the file no longer
    // checked out has nothing left to do: the run goes on.
    sent.undoOfFileNotCheckedOutPasses = true;
    // The location and computer answers hold for the whole run; the user's
    // default says whether another computer is asked about or let through.
    CMOXCheckoutPlaceAnswers placeAnswers;
    if (!sent.placeAnswers) {
        placeAnswers.askComputer = doc->GetUserOptions().GetDialogDefaults().GetFlag(
            CMOXDialogDefaults::kCheckInWarnForDiffCheckout);
        placeAnswers.fromThisComputer = !placeAnswers.askComputer;
        sent.placeAnswers = &placeAnswers;
    }
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(sent.repository, mainline);
    std::unique_ptr<CElectronicSignature> signature;
    if (changelistId == 0xFFFFFFFFu) {
        CZQString refusal;
        const uint8_t signed_ =
            MOXObtainSignatureForState(doc, progress, parent, mainline, sent.stateId, signature, &refusal);
        if (signed_ != kCmdStatusOK) {
            m_result = CMOXResult::Of(signed_, refusal);
            // A refused signature: the signature dialog said so.
            m_result.listed = signed_ == kCmdStatusInvalidSignature;
            // Nothing is checked in; the run of transactions still ends,
            // and so does the run's part of the activity log.
            CMOXCheckinRun(*doc->Comms(), CMOXTransferContext()).EndTransactions();
            doc->AddActivityLogBlankLine();
            return m_result;
        }
        sent.signature = signature.get();
    }
    if (progress) {
        progress->SetLabelText(CZQString(g_cpszWorking));
        progress->show();
    }
    CheckinQuestions questions;
    questions.parent = parent;
    questions.doc = doc;
    questions.progress = progress;
    questions.single = singleFile;
    questions.askMissing = askMissing ? *askMissing : true;
    questions.cancelAllowed = cancelAllowed;
    QMetaObject::Connection stopTaken;
    if (progress)
        stopTaken = QObject::connect(progress, &QProgressDialog::canceled, progress,
                                     [&questions] { questions.StopTaken(); });
    struct StopRestored {
        CheckinQuestions& questions;
        QMetaObject::Connection& connection;
        ~StopRestored() {
            QObject::disconnect(connection);
            questions.RunOver();
        }
    } stopRestored{questions, stopTaken};
    CMOXTransferContext context;
    context.cancelled = [&questions] { return questions.ProgressCancelled(); };
    context.notify = [&questions](const CMOXTransferEvent& event) { questions.Notify(event); };
    CMOXCheckinRun run(*doc->Comms(), context);
    questions.run = &run;

    // One file alone is never asked about its comments.
    const bool oneFile = items.size() == 1 && !items[0].IsEmpty() && items[0].Right(1) != "/";
    bool applyToAll = applyCommentsToAll || oneFile;
    CZQString comment = sent.comment;
    comment.TrimLeft();
    comment.TrimRight();
    sent.comment = comment;
    if (!applyToAll) {
        const CZQString branch = sent.branch;
        sent.fileComment = [&questions, &applyToAll, &comment, mainline, branch](
                               const CZQString& serverPath, CZQString& fileComment, bool& alone) {
            // The last comments answered go with the remaining files.
            if (!applyToAll && !questions.AskComments(mainline, branch, serverPath, comment, applyToAll))
                return false;
            fileComment = comment;
            alone = !applyToAll;
            return true;
        };
    }
    sent.walked = [&questions](const CZQString& serverPath, bool done) { questions.Walked(serverPath, done); };
    sent.localMerge = [&questions](const CMOXLocalMergeQuestion& question) {
        return questions.LocalMerge(question);
    };
    // A file checked out to another folder, or by this user on another
    // computer, is asked about unless the caller answers it; Cancel there
    // cancels the run.
    auto ask = sent.otherFolder;
    if (!ask)
        ask = [&questions](const CMOXOtherFolderQuestion& question) {
            return MOXAskCheckoutPlace(questions.BoxParent(), question, questions.cancelAllowed);
        };
    sent.otherFolder = [&questions, ask](const CMOXOtherFolderQuestion& question) {
        const CMOXTransferAnswer answer = ask(question);
        if (answer == CMOXTransferAnswer::kCancel) questions.Cancel();
        return answer;
    };
    // A caller that links the files with its item itself reports the run's
    // failures and keeps the item's fixes: no box and no fix step here.
    const bool callerLinks = sent.linkedByCaller;
    CMOXCheckinRunOptions runOptions;
    runOptions.items = items;
    runOptions.checkin = sent;
    runOptions.changelistId = changelistId;
    runOptions.fixActions = callerLinks ? nullptr : fixActions;
    runOptions.recordIds = recordIds;
    runOptions.recordIds.resize(items.size(), 0xFFFFFFFFu);
    CMOXCheckinRun::Hooks hooks;
    hooks.mergeRefused = [&questions](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal,
                                      CZQString& mergedWith) {
        return questions.AutoMergeFailed(refusal, mergedWith);
    };
    hooks.scriptRefused = [&questions](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) {
        questions.ScriptRefused(refusal);
    };
    hooks.refused = [&questions, callerLinks](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) {
        if (!callerLinks) questions.Refused(refusal);
    };
    hooks.beforeRetry = [&questions, &comment](CMOXCheckinRun&, const CZQString& serverPath,
                                               CZQString& mergedWith, CZQString& again) {
        again = comment;
        // One file at once is asked about its conflicts now, after its merge.
        return !questions.single || questions.BeforeRetry(serverPath, mergedWith);
    };
    hooks.linkFailed = [&questions, doc, callerLinks](const CMOXResult& linking) {
        if (callerLinks) return;
        // The check-in stands.
        CZQString prefix(kMOXCheckInLinkErrorPrefix);
        MOXShowFailure(questions.BoxParent(), doc->ReplaceRenamableFieldCodesInCZQString(prefix), linking);
    };
    hooks.externalAttachments = [doc, mainline, parent, changelistId = changelistId](CMOXExternalIssueAttachmentList& list) {
        return doc->ProcessExternalIssueAttachments(&list, mainline, parent, changelistId, 0);
    };
    m_result = run.Run(runOptions, std::move(hooks));
    if (askMissing) *askMissing = questions.askMissing;
    for (size_t i = 0; i < items.size() && i < run.Files().size(); ++i) m_files[i] = run.Files()[i];
    doc->AddActivityLogBlankLine();
    m_nothingCheckedOut = run.NothingCheckedOut();
    return m_result;
}

namespace {

// One file's check-in at once: what every attempt shares.
struct OneFileCheckin {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CZQString branch;
    CZQString comment;
    CZQString mainlineId;
    bool localCopyNotRefreshed = false;
};

// The file's line after a check-in (a metadata file that existed, or none):
// a new version recorded with the reply's CRC where it sent the file back,
// else the local file's; with the local copy not refreshed, a line of a
// metadata file that was there stays only where the reply keeps it. No new
// version: the line takes the local CRC and time, its version kept.
void RecordCheckedIn(const OneFileCheckin& one, const CMOXFileListObj& item, const CZQString& folder,
                     const CZQString& localPath, const CMOXOneFileCheckinReply& reply, bool existed) {
    CMOXClientHiddenFile metadata(folder);
    const CZQString& version = reply.version;
    CVRDateTime modified;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, modified,
                                                      static_cast<enumMOXFileType>(item.m_fileType));
    const uint64_t localCrc = MOXPathUtils::LocalFileCRC(localPath);
    if (version.IsEmpty()) {
        uint64_t crc = 0;
        CZQString lineVersion;
        uint32_t first = 0xFFFFFFFFu, second = 0xFFFFFFFFu;
        if (existed && metadata.GetMOXFileInfo(item.m_name, crc, nullptr, &lineVersion, nullptr, &first, &second))
            metadata.UpdateServerFileInfo(item.m_name, localCrc, modified, &lineVersion, &CZQString::kEmptyString,
                                          &first, &second);
        return;
    }
    const uint32_t branchRepoId = item.IsRepository() ? item.m_recordID : item.m_parentID;
    if (!existed)
        metadata.CreateHiddenFile(one.branch, item.m_repositoryPath, one.mainlineId, branchRepoId);
    else
        metadata.UpdateHiddenFilePathsIDsIfNeeded(one.branch, item.m_repositoryPath, one.mainlineId, branchRepoId);
    if (one.localCopyNotRefreshed && !existed) return;
    if (one.localCopyNotRefreshed && !reply.keepsLine) {
        metadata.RemoveFile(item.m_name);
        return;
    }
    const uint64_t crc = reply.fileReturned ? reply.crc : localCrc;
    metadata.UpdateServerFileInfo(item.m_name, crc, modified, &version, &CZQString::kEmptyString, &reply.firstId,
                                  &reply.secondId);
}

uint8_t CheckInOneFile(const OneFileCheckin& one, const CMOXFileListObj& item, CZQString* version);

// After a local merge: the file read again from the server (its record,
// else the one before) goes again.
uint8_t CheckInAgain(const OneFileCheckin& one, const CMOXFileListObj& item, CZQString* version) {
    CMOXFileList* raw = nullptr;
    const uint8_t read = one.doc->Comms()->GetFile(item.m_repositoryPath, one.branch, item.m_name, raw, nullptr,
                                                   CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* fresh = read == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(2) : nullptr;
    if (!fresh || !fresh->IsFile()) return CheckInOneFile(one, item, version);
    std::unique_ptr<CMOXFileListObj> kept(fresh->Clone());
    // The server lists no check-out folder of its own for the local copy.
    if (kept->m_checkoutLocation.IsEmpty()) kept->m_checkoutLocation = item.m_checkoutLocation;
    if (list) list->EmptyListAndDeleteContents();
    return CheckInOneFile(one, *kept, version);
}

uint8_t CheckInOneFile(const OneFileCheckin& one, const CMOXFileListObj& item, CZQString* version) {
    using B = CVRMessageBox;
    CMOXComms& comms = *one.doc->Comms();
    CheckinQuestions questions;
    questions.parent = one.parent;
    questions.doc = one.doc;
    questions.single = true;
    const CZQString folder = item.GetCheckoutWorkDir() && !item.GetCheckoutWorkDir()->IsEmpty()
                                 ? *item.GetCheckoutWorkDir()
                                 : item.m_checkoutLocation;
    if (folder.IsEmpty()) return kCmdStatusNoWorkingDirectory;
    const CZQString trimmed = MOXPathUtils::TrimSlashes(folder);
    const CZQString localPath = Z(Std(trimmed) + "/" + Std(item.m_name));
    CZQString serverPath = item.m_repositoryPath;
    serverPath += "/";
    serverPath += item.m_name;
    CMOXLocalMergeQuestion merge;
    merge.serverPath = serverPath;
    merge.localPath = localPath;
    merge.workDir = folder;
    merge.branch = one.branch;
    merge.fileType = item.m_fileType;

    CMOXOneFileCheckin file;
    file.branch = one.branch;
    file.repository = item.m_repositoryPath;
    file.name = item.m_name;
    file.localPath = localPath;
    file.computer = comms.GetClientDescription();
    file.comment = one.comment;
    file.eolFormat = one.doc->GetEOLFormat();
    file.fileType = item.m_fileType;
    // A local merge recorded in the file's line is asked about first.
    CMOXClientHiddenFile metadata(folder);
    const bool existed = metadata.DoesHiddenFileExist();
    uint64_t crc = 0;
    CZQString against;
    if (existed && metadata.GetMOXFileInfo(item.m_name, crc, nullptr, nullptr, &against) && !against.IsEmpty()) {
        if (!(against == item.m_version)) {
            const int answer = questions.AskMergeQuestion(
                Filled(kMOXCheckInMergeAgainQuestion, serverPath), {B::MBMerge, B::MBSkip, B::MBCancel},
                {"&Merge locally", "&Skip this file", "Cancel remaining files"});
            if (answer != B::MBMerge || questions.MergeLocally(merge).IsEmpty()) return kCmdStatusOK;
            return CheckInAgain(one, item, version);
        }
        if (questions.AskResolved(serverPath) != CMOXTransferAnswer::kYes) return kCmdStatusFileSkipped;
        file.skipServerAutoMerge = true;
        file.mergedAgainst = against;
    }
    CMOXOneFileCheckinReply reply;
    const uint8_t status = MOXCheckInOneFile(comms, file, reply);
    const CZQString& replyText = reply.text;
    if (status == CMOXTransferEngine::kStatusCheckedInWithMessage && reply.replied) {
        const CZQString& message = replyText.IsEmpty() ? comms.GetLastErrorMessage() : replyText;
        if (!message.IsEmpty()) CMOXDesktopPrompt::Inform(one.parent, message);
    } else if (status == kCmdStatusTriggerScriptFailed && reply.replied) {
        const std::string text = ZQFillPlaceholders(kMOXCannotCheckInText, {Std(localPath), Std(replyText)});
        const int answer = CMOXDesktopPrompt::Ask(one.parent, Z(text), {B::MBSkip, B::MBCancel},
                                                  {"&Skip this file", "Cancel remaining files"},
                                                  CZQString(kMOXCheckInTitle));
        return answer == B::MBSkip ? kCmdStatusTriggerScriptFailed : kCmdStatusCancelled;
    } else if (status == kCmdStatusUnresolvedMergeConflicts) {
        std::string text = replyText.IsEmpty() ? std::string() : Std(replyText) + "\n";
        text += Std(Filled(kMOXAutoMergeFailedText, serverPath));
        const int answer = CMOXDesktopPrompt::Ask(
            one.parent, Z(text), {B::MBMerge, B::MBSkip, B::MBCancel},
            {"&Merge locally", "&Skip this file", "Cancel remaining files"}, CZQString(kMOXCheckInTitle));
        if (answer == B::MBSkip) return kCmdStatusOK;
        if (answer != B::MBMerge) return kCmdStatusCancelled;
        if (!CMOXClientHiddenFile(folder).DoesHiddenFileExist()) return status;
        if (questions.MergeLocally(merge).IsEmpty()) return kCmdStatusOK;
        return CheckInAgain(one, item, version);
    }
    const bool checkedIn = status == kCmdStatusOK || status == CMOXTransferEngine::kStatusCheckedInWithMessage;
    if (!checkedIn || !reply.replied) return status;
    if (version) *version = reply.version;
    questions.Log(localPath, reply.version, reply.fileReturned);
    RecordCheckedIn(one, item, folder, localPath, reply, existed);
    return kCmdStatusOK;
}

}  // namespace

uint8_t MOXDesktopCheckinOneFile(QWidget* parent, CMOXClientDoc* doc, const CMOXFileListObj* item,
                                 const CZQString& branch, const CZQString& comment, const CZQString& mainlineId,
                                 bool localCopyNotRefreshed, CZQString* version) {
    if (!doc || !item || !doc->Comms()) return kCmdStatusInvalidParameter;
    OneFileCheckin one;
    one.parent = parent;
    one.doc = doc;
    one.branch = branch;
    one.comment = comment;
    one.mainlineId = mainlineId;
    one.localCopyNotRefreshed = localCopyNotRefreshed;
    CMOXConnectionScope connection(doc);
    // An item that names no check-out folder is read from the server, whose
    // record names the folder its local copy is in.
    if (item->m_checkoutLocation.IsEmpty() && (!item->GetCheckoutWorkDir() || item->GetCheckoutWorkDir()->IsEmpty()))
        return CheckInAgain(one, *item, version);
    return CheckInOneFile(one, *item, version);
}
