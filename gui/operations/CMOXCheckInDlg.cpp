#include "gui/operations/CMOXCheckInDlg.h"

#include <sys/stat.h>

#include <QLineEdit>
#include <map>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXElectronicSignatureDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/workdirs/CGenericFilesCommentsDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const kMOXCheckInTitle = "Check In Files";
const char* const kMOXCheckInErrorPrefix = "Error checking in files: ";
const char* const kMOXCheckInAttachChangelistErrorPrefix = "Error attaching changelist to %DFLS_L%: ";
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

// One check-in run: the positions of the listed files and what the engine
// reported about them.
struct CheckinRun {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg* progress = nullptr;
    std::vector<uint8_t>& statuses;
    std::vector<CZQString>& versions;
    std::map<std::string, size_t> positions{};  // server path -> position
    std::string repository{};                   // of the results that follow
    size_t refusedAt = SIZE_MAX;              // the file whose refusal follows
    CZQString refusedPath{};
    int32_t refusedType = 0;  // its listed type
    bool refusedUndo = false;
    bool refusedMember = false;  // the next refusal is a bundle member's
    bool cancelled = false;
    bool reportedFailure = false;
    bool askMissing = true;       // a file missing locally is asked about
    bool metadataFailed = false;  // a metadata file could not be written
    bool otherLocalFailure = false;
    bool nothingCheckedOut = false;
    CZQString errorText{};
    // Files merged locally after a failed automatic merge and confirmed as
    // resolved: checked in again once the run is over, naming the version
    // they were merged with.
    struct Retry {
        CZQString serverPath;
        CZQString mergedWith;
    };
    std::vector<Retry> retries{};
    bool retrying = false;  // a refusal of a retry is reported and ends the run
    // One file checked in at once: the questions about a local merge offer
    // no Cancel, and a merge saved at them is checked in again after the
    // conflicts question.
    bool single = false;

    QWidget* BoxParent() const { return progress ? static_cast<QWidget*>(progress) : parent; }
    // The server path of a local file of the repository the results are of.
    std::string ServerPath(const CZQString& localPath) const {
        return repository + "/" + NameOf(Std(localPath));
    }
    size_t Position(const CZQString& localPath) const {
        const auto it = positions.find(ServerPath(localPath));
        return it == positions.end() ? SIZE_MAX : it->second;
    }
    void Set(size_t at, uint8_t status) {
        if (at < statuses.size()) statuses[at] = status;
    }
    // The progress label shows the file's server path.
    void Step(const CZQString& serverPath) const {
        if (!progress) return;
        progress->SetLabelText(serverPath);
        if (progress->Value() < progress->Maximum()) progress->SetValue(progress->Value() + 1);
    }
    bool Cancelled() {
        if (progress) {
            progress->ProcessEvents();
            if (progress->WasCancelled()) cancelled = true;
        }
        return cancelled;
    }
    void Cancel() {
        cancelled = true;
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
    void CheckedIn(const CMOXTransferEvent& event) {
        Step(Z(ServerPath(event.path)));
        const size_t at = Position(event.path);
        if (event.outcome == CMOXTransferEvent::kSkipped) {
            refusedAt = at;
            refusedPath = event.path;
            refusedType = event.fileType;
            refusedUndo = false;
            refusedMember = true;
            return;
        }
        Set(at, event.status);
        if (at < versions.size()) versions[at] = event.version;
        Log(event.path, event.version, event.outcome == CMOXTransferEvent::kFetched);
        if (event.status == CMOXTransferEngine::kStatusCheckedInWithMessage && !event.text.IsEmpty() &&
            !cancelled)
            CMOXGetCheckoutCommonDlg::Ask(BoxParent(), event.text, {CVRMessageBox::MBOK});
    }
    void UncheckedOut(const CMOXTransferEvent& event) {
        Step(Z(ServerPath(event.path)));
        if (event.outcome == CMOXTransferEvent::kSkipped) {
            refusedAt = Position(event.path);
            refusedPath = event.path;
            refusedUndo = true;
            refusedMember = true;
            return;
        }
        Set(Position(event.path), kCmdStatusOK);
        Log(event.path, CZQString());
    }
    // A checked-out file without a local copy: skipped, asked about unless
    // asking is off (with more than one file to go: Skip, Skip All or
    // Cancel, which ends the run with 76; else OK).
    void Missing(const CMOXTransferEvent& event) {
        const auto it = positions.find(Std(event.text));
        const size_t at = it == positions.end() ? SIZE_MAX : it->second;
        Step(event.text);
        Set(at, kCmdStatusOK);
        if (!askMissing || cancelled) return;
        const std::string text = ZQFillPlaceholders(kMOXCheckInMissingFileText, {Std(event.text)});
        const bool several = progress && progress->Maximum() >= 2;
        const std::vector<CVRMessageBox::ButtonId> buttons =
            several ? std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll,
                                                           CVRMessageBox::MBCancel}
                    : std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBOK};
        const std::vector<const char*> captions =
            several ? std::vector<const char*>{"&Skip", "Skip &All", "Cancel"}
                    : std::vector<const char*>{"OK"};
        const int answer = CMOXGetCheckoutCommonDlg::Ask(BoxParent(), Z(text), buttons, captions,
                                                         CZQString(kMOXProductName));
        if (answer == CVRMessageBox::MBSkipAll) askMissing = false;
        if (several && answer == CVRMessageBox::MBCancel) {
            Set(at, kCmdStatusCancelled);
            Cancel();
        }
    }
    // The comments of one file, asked over the progress dialog: OK takes
    // them (stripped) for this file and the next question; its box applies
    // them to the remaining files; Cancel ends the run.
    bool AskComments(const CZQString& mainline, const CZQString& branch, const CZQString& serverPath,
                     CZQString& comment, bool& applyToAll) {
        if (!doc) return true;
        CGenericFilesCommentsDlg dialog(mainline, doc, CGenericFilesCommentsDlg::kDlgTypeCheckIn,
                                        BoxParent());
        dialog.setWindowTitle(QString::fromUtf8(kMOXCheckInCommentsTitle));
        if (g_ppixmapCheckIn) dialog.setWindowIcon(*g_ppixmapCheckIn);
        dialog.m_peditBranch->setText(QString::fromUtf8(branch.GetSafeStringPtr()));
        dialog.m_peditFiles->setText(QString::fromUtf8(serverPath.GetSafeStringPtr()));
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
    CMOXTransferAnswer LocalMerge(const CMOXLocalMergeQuestion& question) {
        const auto it = positions.find(Std(question.serverPath));
        const size_t at = it == positions.end() ? SIZE_MAX : it->second;
        using B = CVRMessageBox;
        if (question.mergedAgainst == question.serverVersion) {
            const CMOXTransferAnswer answer = AskResolved(question.serverPath);
            if (answer == CMOXTransferAnswer::kNo) Set(at, kCmdStatusFileSkipped);
            return answer;
        }
        const int answer = AskMergeQuestion(Filled(kMOXCheckInMergeAgainQuestion, question.serverPath),
                                            {B::MBMerge, B::MBSkip, B::MBCancel},
                                            {"&Merge locally", "&Skip this file", "Cancel remaining files"});
        if (!single && answer != B::MBMerge && answer != B::MBSkip) {
            Cancel();
            return CMOXTransferAnswer::kCancel;
        }
        Set(at, kCmdStatusOK);
        if (answer != B::MBMerge) return CMOXTransferAnswer::kNo;
        // One file at once goes again with the merge saved, once its
        // conflicts are said to be resolved.
        const CZQString mergedWith = MergeLocally(question);
        if (single && !mergedWith.IsEmpty()) retries.push_back({question.serverPath, mergedWith});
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
        return CMOXGetCheckoutCommonDlg::Ask(BoxParent(), text, buttons, captions, CZQString(kMOXCheckInTitle));
    }
    // "Have all merge conflicts with ... been resolved?": Yes, No, and
    // Cancel (which cancels the run).
    CMOXTransferAnswer AskResolved(const CZQString& serverPath) {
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
    // again after the run, without the server's merge, naming the version
    // merged with). Only a folder with a metadata file is merged. Skip
    // leaves it with 24; Cancel ends the run. The merge takes the listed
    // file's type (a type the user's tools cannot merge is only reported).
    void AutoMergeFailed(size_t at, const CZQString& repository, const CZQString& localPath,
                         const CZQString& branch, int32_t fileType, const std::string& text) {
        using B = CVRMessageBox;
        const int answer = CMOXGetCheckoutCommonDlg::Ask(
            BoxParent(), Z(text), {B::MBMerge, B::MBSkip, B::MBCancel},
            {"&Merge locally", "&Skip this file", "Cancel remaining files"}, CZQString(kMOXCheckInTitle));
        if (answer == B::MBSkip && single) Set(at, kCmdStatusOK);
        if (answer == B::MBSkip) return;
        if (answer != B::MBMerge) return Cancel();
        CMOXLocalMergeQuestion question;
        question.serverPath = Z(Std(repository) + "/" + NameOf(Std(localPath)));
        question.localPath = localPath;
        const size_t slash = Std(localPath).rfind('/');
        question.workDir = Z(slash == std::string::npos ? std::string(".") : Std(localPath).substr(0, slash));
        question.branch = branch;
        question.fileType = fileType;
        if (!CMOXClientHiddenFile(question.workDir).DoesHiddenFileExist()) return;
        const CZQString mergedWith = MergeLocally(question);
        // One file at once: skipped or merged without saving, it is done (0);
        // merged, it goes again and is asked about then.
        if (single) Set(at, kCmdStatusOK);
        if (mergedWith.IsEmpty()) return;
        if (single || AskResolved(question.serverPath) == CMOXTransferAnswer::kYes)
            retries.push_back({question.serverPath, mergedWith});
    }
    // A refused member: reported by its status unless the run was cancelled.
    void Refused(const CMOXTransferEvent& event) {
        const bool member = refusedMember;
        const size_t at = refusedAt;
        refusedMember = false;
        Set(refusedAt, event.status);
        refusedAt = SIZE_MAX;
        CZQString why = event.text;
        while (!why.IsEmpty() && why.Right(1) == "\n") why = why.Left(static_cast<int>(why.GetLength()) - 1);
        if (!member) {
            // A refusal of the run itself (a listing): the caller's message.
            if (!errorText.IsEmpty()) errorText += "\n";
            errorText += why;
            return;
        }
        if (cancelled) return;
        // A retry's refusal is reported like any other and ends the run.
        if (event.status == kCmdStatusUnresolvedMergeConflicts && !retrying) {
            std::string text;
            if (!why.IsEmpty()) text = Std(why) + "\n";
            std::string question = kMOXAutoMergeFailedText;
            question.replace(question.find("%1"), 2, Std(event.path) + "/" + NameOf(Std(refusedPath)));
            text += question;
            return AutoMergeFailed(at, event.path, refusedPath, event.branch, refusedType, text);
        }
        if (event.status == kCmdStatusTriggerScriptFailed && !retrying) {
            const std::string text = ZQFillPlaceholders(kMOXCannotCheckInText, {Std(refusedPath), Std(why)});
            const int answer = CMOXGetCheckoutCommonDlg::Ask(
                BoxParent(), Z(text), {CVRMessageBox::MBSkip, CVRMessageBox::MBCancel},
                {"&Skip this file", "Cancel remaining files"}, CZQString(kMOXCheckInTitle));
            if (answer != CVRMessageBox::MBSkip) Cancel();
            return;
        }
        // An undo of a file that is not checked out is no failure to report.
        if (refusedUndo && event.status == kCmdStatusNotCheckedOut) return;
        reportedFailure = true;
        CZQString text(kMOXCheckInErrorPrefix);
        if (why.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, why);
        text += why;
        if (!errorText.IsEmpty()) errorText += "\n";
        errorText += why;
        CMOXGetCheckoutCommonDlg::Ask(BoxParent(), text, {CVRMessageBox::MBOK}, kMOXCheckInTitle);
    }
};

}  // namespace

uint8_t CMOXCheckInDlg::CheckinFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                     const std::vector<CZQString>& items, CMOXCheckinOptions options,
                                     uint32_t changelistId, std::vector<uint8_t>& statuses,
                                     std::vector<CZQString>& versions, CZQString& errorText,
                                     CMOXCheckinRunExtras* extras) {
    statuses.assign(items.size(), kCmdStatusFileSkipped);
    versions.assign(items.size(), CZQString());
    errorText = CZQString();
    if (!doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    if (options.userName.IsEmpty()) options.userName = doc->Comms()->GetUserName();
    if (options.computer.IsEmpty()) options.computer = doc->Comms()->GetClientDescription();
    // The location and computer answers hold for the whole run; the user's
    // default says whether another computer is asked about or let through.
    CMOXCheckoutPlaceAnswers placeAnswers;
    if (!options.placeAnswers) {
        placeAnswers.askComputer = doc->GetUserOptions().GetDialogDefaults().GetFlag(
            CMOXDialogDefaults::kCheckInWarnForDiffCheckout);
        placeAnswers.fromThisComputer = !placeAnswers.askComputer;
        options.placeAnswers = &placeAnswers;
    }
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(options.repository, mainline);
    std::unique_ptr<CElectronicSignature> signature;
    if (changelistId == 0xFFFFFFFFu) {
        const uint8_t signed_ =
            MOXObtainSignatureForState(doc, progress, parent, mainline, options.stateId, signature);
        if (signed_ != kCmdStatusOK) return signed_;
        options.signature = signature.get();
    }
    if (progress) {
        progress->SetLabelText(CZQString(g_cpszWorking));
        progress->show();
    }
    CheckinRun run{parent, doc, progress, statuses, versions};
    run.single = extras && extras->singleFile;
    std::string repository = Std(options.repository);
    while (!repository.empty() && repository.back() == '/') repository.pop_back();
    for (size_t i = 0; i < items.size(); ++i) run.positions.emplace(repository + "/" + Std(items[i]), i);

    // One file alone is never asked about its comments.
    const bool oneFile = items.size() == 1 && !items[0].IsEmpty() && items[0].Right(1) != "/";
    bool applyToAll = !extras || extras->applyCommentsToAll || oneFile;
    CZQString comment = options.comment;
    comment.TrimLeft();
    comment.TrimRight();
    options.comment = comment;
    if (!applyToAll) {
        const CZQString branch = options.branch;
        options.fileComment = [&run, &applyToAll, &comment, mainline, branch](
                                  const CZQString& serverPath, CZQString& fileComment, bool& alone) {
            // The last comments answered go with the remaining files.
            if (!applyToAll && !run.AskComments(mainline, branch, serverPath, comment, applyToAll))
                return false;
            fileComment = comment;
            alone = !applyToAll;
            return true;
        };
    }
    bool linked = false;
    options.attachedToIssues = &linked;
    options.localMerge = [&run](const CMOXLocalMergeQuestion& question) { return run.LocalMerge(question); };
    std::unique_ptr<CMOXChangelistEventList> events;
    if (changelistId != 0xFFFFFFFFu) {
        events.reset(new CMOXChangelistEventList());
        options.addToChangelist = [&run, &events](CMOXChangelistCheckInEvent& event) {
            if (CMOXChangelistEvent* copy = event.Clone()) events->AddEvent(copy);
            const auto it = run.positions.find(Std(event.m_repository) + "/" + Std(event.m_name));
            if (it != run.positions.end()) run.Set(it->second, kCmdStatusOK);
            return true;
        };
    }
    if (options.otherFolder) {
        // Cancel at the location question cancels the run.
        auto ask = options.otherFolder;
        options.otherFolder = [&run, ask](const CMOXOtherFolderQuestion& question) {
            const CMOXTransferAnswer answer = ask(question);
            if (answer == CMOXTransferAnswer::kCancel) run.Cancel();
            return answer;
        };
    }
    CMOXTransferContext context;
    context.cancelled = [&run] { return run.Cancelled(); };
    context.notify = [&run](const CMOXTransferEvent& event) {
        switch (event.kind) {
            case CMOXTransferEvent::kRepository:
                run.repository = Std(event.path);
                break;
            case CMOXTransferEvent::kCheckedIn:
                run.CheckedIn(event);
                break;
            case CMOXTransferEvent::kUncheckedOut:
                run.UncheckedOut(event);
                break;
            case CMOXTransferEvent::kServerError:
                run.Refused(event);
                break;
            case CMOXTransferEvent::kError:
                if (event.status == kCmdStatusCannotEditHiddenFile)
                    run.metadataFailed = true;
                else
                    run.otherLocalFailure = true;
                if (!run.errorText.IsEmpty()) run.errorText += "\n";
                run.errorText += event.text;
                break;
            case CMOXTransferEvent::kFileMissing:
                run.Missing(event);
                break;
            case CMOXTransferEvent::kNothingCheckedOut:
                run.nothingCheckedOut = true;
                break;
            default:
                break;
        }
    };
    uint8_t status = doc->Comms()->CheckinFiles(items, options, context);
    // Each file merged locally goes again on its own, without the server's
    // merge (its metadata line, when it has one, names the version merged
    // with); its result replaces the refusal.
    for (const CheckinRun::Retry& retry : run.retries) {
        if (run.cancelled || run.reportedFailure) break;
        const std::string serverPath = Std(retry.serverPath);
        if (serverPath.compare(0, repository.size() + 1, repository + "/") != 0) continue;
        // One file at once is asked about its conflicts now, after its merge.
        if (run.single && run.AskResolved(retry.serverPath) != CMOXTransferAnswer::kYes) {
            const auto at = run.positions.find(serverPath);
            if (at != run.positions.end()) run.Set(at->second, kCmdStatusFileSkipped);
            continue;
        }
        CMOXCheckinOptions again = options;
        again.skipServerAutoMerge = true;
        again.mergedAgainst = retry.mergedWith;
        again.fileComment = nullptr;
        again.comment = comment;
        again.localMerge = [](const CMOXLocalMergeQuestion&) { return CMOXTransferAnswer::kYes; };
        run.retrying = true;
        const uint8_t retried =
            doc->Comms()->CheckinFiles({Z(serverPath.substr(repository.size() + 1))}, again, context);
        if (retried != kCmdStatusOK) run.reportedFailure = true;
    }
    if (run.retrying && run.reportedFailure) run.cancelled = true;
    if (run.cancelled)
        status = kCmdStatusCancelled;
    else if (run.reportedFailure)
        status = kCmdStatusSelectionPartlyFailed;
    // Files the server refused and the user skipped keep their status.
    else if (status == kCmdStatusUnresolvedMergeConflicts || status == kCmdStatusTriggerScriptFailed)
        status = kCmdStatusOK;
    // The files went in; only a metadata file could not be written.
    else if (status == kCmdStatusErrorCopyingFiles && run.metadataFailed && !run.otherLocalFailure)
        status = kCmdStatusCannotEditHiddenFile;
    const CMOXFixDefectActionList* fixes = extras ? extras->fixActions : nullptr;
    if (fixes && fixes->GetCount() == 0) fixes = nullptr;
    const bool linkable = status == kCmdStatusOK || status == kCmdStatusUnresolvedMergeConflicts ||
                          status == kCmdStatusFileSkipped || status == kCmdStatusCannotEditHiddenFile;
    if (linkable && !events && linked) {
        // The attachments the check-ins carried take effect, then the fixes;
        // a failure is shown and leaves the check-in as it is.
        uint8_t linking = doc->Comms()->CommitAttachDefectAction();
        if (linking == kCmdStatusOK && fixes) linking = doc->Comms()->SaveBrindelEventActions(fixes);
        CZQString prefix(kMOXCheckInLinkErrorPrefix);
        CZQString why = doc->Comms()->GetLastErrorMessage();
        VRMessageIfErrorBox(linking, doc->ReplaceRenamableFieldCodesInCZQString(prefix), run.BoxParent(),
                            nullptr, &why);
    }
    if (linkable && events && fixes)
        status = doc->Comms()->SaveBrindelEventActionsToChangelist(fixes, mainline, changelistId);
    if (events && events->GetCount() && status == kCmdStatusOK)
        status = doc->Comms()->AddEventsToChangelist(changelistId, events.get());
    // The external issue attachments, completed by the engine with the
    // versions checked in, go to the plug-in once the check-in stands.
    if (status == kCmdStatusOK && options.externalAttachments &&
        options.externalAttachments->GetCount() > 0 &&
        !doc->ProcessExternalIssueAttachments(options.externalAttachments, mainline, parent, changelistId, 0))
        status = kCmdStatusGeneralError;
    // The run of check-ins is over.
    if (!events) doc->Comms()->DoneWithMultipleTransactions();
    doc->AddActivityLogBlankLine();
    errorText = run.errorText;
    if (extras) extras->nothingCheckedOut = run.nothingCheckedOut;
    if (status != kCmdStatusOK && status != kCmdStatusCancelled && errorText.IsEmpty())
        errorText = doc->Comms()->GetLastErrorMessage();
    return status;
}
