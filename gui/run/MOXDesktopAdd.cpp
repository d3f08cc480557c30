#include "gui/run/MOXDesktopAdd.h"

#include <map>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const kMOXAddUnreadableText =
    "Unable to access the following file: \n\t%s.\nThis may be the result of insufficient file permissions.";
const char* const kMOXAddCopyFailedText =
    "Unable to copy the following file to the working directory: \n\t%s \nThe file was still added to the "
    "repository, but you may encounter problems when trying to work with it.";
const char* const kMOXAddCopyDeniedText =
    "An error occurred while copying the files \n\t%s \nto the working directory due to a lack of security access. "
    "\nThe file was still added to the repository, but you may encounter problems when trying to work with it.";
const char* const kMOXAddFileExistsText =
    "Unable to add the following file to the repository: \n\t%s \nA file by that name already exists.";
const char* const kMOXAddRepoExistsText =
    "Unable to add the following file to the repository: \n\t%s \nA repository by that name already exists.";
const char* const kMOXAddRemovedExistsText =
    "Unable to add the following file to the repository: \n\t%s \nA deleted file by that name already exists. "
    "\nHow would you like to proceed?";
const char* const kMOXAddTriggerFailedText = "Unable to add the following file: \n\t%s\n%s";
const char* const kMOXAddDatabaseLockedText = "Error adding files: %s.";
const char* const kMOXAddOtherFailureText = "Unable to add the following file to the repository: \n\t%s \n%s.";
const char* const kMOXAddRefusedNameText =
    "Unable to add the following file to the repository: \n\t%s \nNames with control characters cannot be added.";
const char* const kMOXAddTooLargeFileText =
    "Unable to add the following file to the repository: \n\t%s \nFile exceeds the maximum size allowed by your "
    "configuration.";

namespace {

using MOXPathUtils::Std;
using Button = CVRMessageBox::ButtonId;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

std::string Slashed(const CZQString& path) {
    std::string s = Std(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string WithoutTrailingStops(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == '!')) text.pop_back();
    return text;
}

// One add run: the files' positions, the report switches and the answers.
struct AddRun {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg& progress;
    bool getAfterAdd = true;
    bool allowCancel = false;
    bool reportExisting = true;
    bool reportRemoved = true;
    bool reportOther = true;
    bool cancelled = false;                     // an answer's Cancel, or the progress dialog's
    bool answeredStop = false;                  // a question answered Cancel (or OK for 234)
    bool askSwitch = true;                      // the folder question: until Yes All
    bool switchRefused = false;                 // No to it ends the run at once
    std::map<std::string, size_t> positions{};  // local path -> file index
    std::vector<int> statuses{};                // per file index, -1 while unanswered
    std::vector<CZQString> texts{};             // per file index, the server's text of a refusal
    CZQString stoppedBy{};                      // the local failure of a file that ended the run, its text
    std::string unsettled{};                    // an added file the progress has not moved for yet

    bool Several() const { return progress.Maximum() > 1; }
    void Step() {
        if (progress.Value() < progress.Maximum()) progress.SetValue(progress.Value() + 1);
    }
    void Set(const CZQString& path, uint8_t status, const CZQString& text = CZQString()) {
        const auto it = positions.find(Slashed(path));
        if (it == positions.end()) return;
        statuses[it->second] = status;
        texts[it->second] = text;
    }
    bool Cancelled() {
        Settle();
        progress.ProcessEvents();
        if (progress.WasCancelled()) cancelled = true;
        return cancelled;
    }
    // Before its request is made, a file's local path is the progress
    // label (and a click on Stop is read).
    void Reaching(const CZQString& path) {
        Settle();
        if (!progress.IsVisible()) return;
        progress.SetLabelText(ZQShownName(path));
        progress.ProcessEvents();
    }
    // An added file moves the progress once it is settled: when the next
    // answer or file is reached, or the run ends. Its copy not placed (29)
    // moves it once, after that question.
    void Added(const CMOXTransferEvent& event) {
        Settle();
        Set(event.path, kCmdStatusOK);
        unsettled = Slashed(event.path);
    }
    void Settle() {
        if (unsettled.empty()) return;
        unsettled.clear();
        Step();
    }
    // A file placed into the working folder its reply names, to be
    // recorded there: the activity log's line.
    void Placed(const CZQString& path) {
        CZQString line("Added file ");
        line += Z(Slashed(path));
        doc->AddActivityLogLine(line);
    }
    // A local failure naming its file (one that can no longer be read when
    // sent again) is the file's result and ends the run: the run's reason,
    // should it fail. One without a file (a folder passed over) lets the run
    // go on, and whatever fails after it gives the run its own reason.
    void Failed(const CMOXTransferEvent& event) {
        if (event.path.IsEmpty()) return;
        if (stoppedBy.IsEmpty()) stoppedBy = event.text;
        Set(event.path, kCmdStatusErrorCopyingFiles, event.text);
    }
    // A warning under the add-file icon, its third button answering Escape.
    int Ask(const std::string& text, std::vector<Button> buttons) const {
        return CMOXDesktopPrompt::Warn(parent, Z(text), buttons, g_ppixmapAddFile, 2);
    }
    // The question for a refused file (path: its local file; copy: the
    // working copy the question names) and what the run does after it.
    // The progress moves once the question is answered (or passed over).
    CMOXAddAnswer Refused(uint8_t status, const CZQString& path, const CZQString& copy,
                          const CZQString& serverText) {
        if (cancelled) return CMOXAddAnswer::kStop;
        if (status == kCmdStatusErrorCopyingFiles && unsettled == Slashed(path)) unsettled.clear();
        Settle();
        Set(path, status, serverText);
        const CMOXAddAnswer answer = Question(status, copy, serverText);
        Step();
        return answer;
    }
    CMOXAddAnswer Question(uint8_t status, const CZQString& copy, const CZQString& serverText) {
        const std::string shown = ZQShownName(Slashed(copy));
        std::string why = Std(serverText);
        if (why.empty() && status != kCmdStatusInvalidParameter) {
            CZQString text;
            MOXGetDefaultErrorTextForCmdStatus(status, text);
            why = Std(text);
        }
        std::vector<Button> skipButtons{CVRMessageBox::MBSkip};
        if (Several()) skipButtons.push_back(CVRMessageBox::MBSkipAll);
        if (allowCancel && Several()) skipButtons.push_back(CVRMessageBox::MBCancel);
        bool* flag = &reportOther;
        // Asked whatever the flag says (Skip All still switches the
        // questions about other failures off).
        bool always = false;
        std::string text;
        switch (status) {
            case kCmdStatusInvalidParameter:
                always = true;
                text = why.empty() ? ZQFillPlaceholders(kMOXAddUnreadableText, {shown}) : ZQFillPlaceholders(why.c_str(), {shown});
                break;
            case kCmdStatusErrorCopyingFiles:
                flag = &g_fReportCopyErrors;
                text = ZQFillPlaceholders(zq_isfile(copy, 'w') ? kMOXAddCopyFailedText : kMOXAddCopyDeniedText, {shown});
                break;
            case kCmdStatusFileAlreadyExists:
            case kCmdStatusRepositoryAlreadyExists:
                flag = &reportExisting;
                text = ZQFillPlaceholders(status == kCmdStatusFileAlreadyExists ? kMOXAddFileExistsText : kMOXAddRepoExistsText,
                              {shown});
                break;
            case kCmdStatusRemovedFileExists: {
                if (!reportRemoved) return CMOXAddAnswer::kGoOn;
                std::vector<Button> buttons{CVRMessageBox::MBOverwrite};
                if (Several())
                    buttons.push_back(CVRMessageBox::MBSkipAll);
                else if (allowCancel)
                    buttons.push_back(CVRMessageBox::MBCancel);
                if (allowCancel && Several()) buttons.push_back(CVRMessageBox::MBCancel);
                const int answer = Ask(ZQFillPlaceholders(kMOXAddRemovedExistsText, {shown}), buttons);
                if (answer == CVRMessageBox::MBOverwrite) return CMOXAddAnswer::kOverwrite;
                if (answer == CVRMessageBox::MBSkipAll && Several()) {
                    reportRemoved = false;
                    return CMOXAddAnswer::kGoOn;
                }
                return Cancel();
            }
            case kCmdStatusTriggerScriptFailed: {
                text = ZQFillPlaceholders(kMOXAddTriggerFailedText, {shown, why});
                std::vector<Button> buttons{CVRMessageBox::MBSkip};
                if (allowCancel) buttons.push_back(CVRMessageBox::MBCancel);
                if (Ask(text, buttons) != CVRMessageBox::MBSkip) return Cancel();
                reportOther = false;
                return CMOXAddAnswer::kGoOn;
            }
            case kCmdStatusDatabaseLocked:
                Ask(ZQFillPlaceholders(kMOXAddDatabaseLockedText, {WithoutTrailingStops(why)}), {CVRMessageBox::MBOK});
                return Cancel();
            default:
                text = ZQFillPlaceholders(kMOXAddOtherFailureText, {shown, WithoutTrailingStops(why)});
                break;
        }
        // A question switched off passes the file over silently.
        if (flag && !*flag && !always) return CMOXAddAnswer::kGoOn;
        const int answer = Ask(text, skipButtons);
        if (answer == CVRMessageBox::MBSkip) return CMOXAddAnswer::kGoOn;
        if (answer == CVRMessageBox::MBSkipAll && flag) {
            *flag = false;
            return CMOXAddAnswer::kGoOn;
        }
        return Cancel();
    }
    // A listed file the run leaves out before sending it: asked about as a
    // file that cannot be read (always, Skip All going on), in its own words
    // where it was left out for its name or size. A working folder's
    // metadata file is never added.
    void Skipped(CMOXAddSkip why, const CZQString& path) {
        const char* text = nullptr;
        switch (why) {
            case CMOXAddSkip::kMetadataFile: return;
            case CMOXAddSkip::kUnreadable: break;
            case CMOXAddSkip::kUnsendableName: text = kMOXAddRefusedNameText; break;
            case CMOXAddSkip::kTooLarge: text = kMOXAddTooLargeFileText; break;
        }
        if (cancelled) return;
        Refused(kCmdStatusInvalidParameter, path, path, text ? CZQString(text) : CZQString());
        // The file's result says why in the words of its question.
        const std::string shown = ZQShownName(Slashed(path));
        Set(path, kCmdStatusInvalidParameter, Z(ZQFillPlaceholders(text ? text : kMOXAddUnreadableText, {shown})));
    }
    CMOXAddAnswer Cancel() {
        cancelled = answeredStop = true;
        return CMOXAddAnswer::kStop;
    }
    // A missing working folder the server's copy goes into: Yes, Yes All
    // (no more asking this run) or Cancel (the run ends after the batch).
    int32_t AskDirectory(const CZQString& question) {
        const int answer = CMOXDesktopPrompt::Ask(
            parent, question, {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll, CVRMessageBox::MBCancel},
            {kMOXAddDirectoryButtons[0], kMOXAddDirectoryButtons[1], kMOXAddDirectoryButtons[2]},
            CZQString(kMOXAddDirectoryTitle));
        if (answer == CVRMessageBox::MBYes) return CMOXAddDirectoryAnswer::kYes;
        if (answer == CVRMessageBox::MBYesAll) return CMOXAddDirectoryAnswer::kYesToAll;
        cancelled = answeredStop = true;
        return CMOXAddDirectoryAnswer::kCancel;
    }
    // The working folder a placed file is to be recorded in cannot be read:
    // Yes, Yes All (no more asking this run), No or No All (the same).
    int32_t AskUnreadable(const CZQString& question) {
        const int answer = CMOXDesktopPrompt::Ask(
            parent, question, {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll, CVRMessageBox::MBNo, CVRMessageBox::MBNoAll},
            1, g_ppixmapAddFile);
        switch (answer) {
            case CVRMessageBox::MBYes: return CMOXAddDirectoryAnswer::kYes;
            case CVRMessageBox::MBYesAll: return CMOXAddDirectoryAnswer::kYesToAll;
            case CVRMessageBox::MBNoAll: return CMOXAddDirectoryAnswer::kNoToAll;
            default: return CMOXAddDirectoryAnswer::kNo;
        }
    }
    // A working folder of another branch or repository, through the
    // document's question.
    uint8_t AnswerLocal(CMOXLocalQuestion& question) {
        if (question.kind != CMOXLocalQuestion::kSwitchFolder) return kCmdStatusOK;
        const uint8_t status =
            doc->HandleBranchRepoMismatchInHiddenFile(askSwitch, question, parent, g_ppixmapAddFile, Several());
        // No ends the run at once: the file being recorded moves no progress.
        if (status == kCmdStatusCancelled) {
            switchRefused = true;
            unsettled.clear();
        }
        return status;
    }
};

}  // namespace

uint8_t MOXDesktopAdd(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                      const CZQStringList& repositories, const CZQStringList& files, const CZQStringList& names,
                      const CMOXAddEventOptions& options, uint32_t changelistId, CMOXProgressDlg& progress,
                      const CMOXAttachActionList* attachActions, bool* reportExisting, bool* reportRemoved,
                      bool allowCancel, std::vector<CMOXResult>* results, bool* reportOtherErrors,
                      const CMOXFixDefectActionList* fixActions,
                      const CMOXExternalIssueAttachmentList* externalAttachments) {
    if (!doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    CMOXComms& comms = *doc->Comms();
    std::unique_ptr<CElectronicSignature> signature;
    if (changelistId == 0xFFFFFFFFu) {
        const uint8_t signed_ = MOXObtainSignatureForState(doc, &progress, parent, mainline, options.m_stateID, signature);
        if (signed_ != kCmdStatusOK) {
            // Nothing is added; the run of transactions still ends, and so
            // does the run's part of the activity log.
            if (results) results->clear();
            comms.DoneWithMultipleTransactions();
            doc->AddActivityLogBlankLine();
            return signed_;
        }
    }
    // The server keeps the attachments the adds carry for the session that
    // commits them: the run holds its connection across both.
    std::unique_ptr<CMOXConnectionScope> connection;
    if ((attachActions && attachActions->GetCount() > 0) || (fixActions && fixActions->GetCount() > 0))
        connection.reset(new CMOXConnectionScope(comms));
    AddRun run{parent, doc, progress};
    run.getAfterAdd = !options.m_doNotGetAfterAdd;
    run.allowCancel = allowCancel;
    run.reportExisting = !reportExisting || *reportExisting;
    run.reportRemoved = !reportRemoved || *reportRemoved;
    run.reportOther = !reportOtherErrors || *reportOtherErrors;

    // A file whose repository or name is missing is passed over.
    std::vector<CMOXAddEntry> entries;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CZQString* file = files.GetStringAt(i);
        const CZQString* repository = repositories.GetStringAt(i);
        const CZQString* name = names.GetStringAt(i);
        if (!file || !repository || !name || name->IsEmpty()) continue;
        const std::string path = Slashed(*file);
        run.positions.emplace(path, i - 1);
        entries.push_back(CMOXAddEntry{Z(path), Z(ParentOf(path)), *repository, branch});
    }
    run.statuses.assign(files.GetCount(), -1);
    run.texts.assign(files.GetCount(), CZQString());

    CMOXAddOptions add;
    add.getAfterAdd = run.getAfterAdd;
    CZQString comment = options.GetComment();
    comment.TrimRight();
    add.comment = comment;
    add.computer = comms.GetClientDescription();
    add.checkOutAfterAdd = options.m_checkOutAfterAdd;
    add.exclusive = options.m_exclusiveCheckOut;
    add.eolFormat = doc->GetEOLFormat();
    // A metadata file made or switched names the mainline by its unique id,
    // as the branch tree knows it (one branch, so one mainline per run).
    if (!entries.empty() && doc->ClientCache()) {
        if (const CMOXBranchStructure* tree = doc->ClientCache()->BranchStructure()) {
            CZQString mainline;
            GetRootFromRepoPath(entries.front().repository, mainline);
            add.mainlineId = tree->FindMainlineUUIDByName(mainline);
        }
    }
    add.fileType = options.m_fileType;
    // An Auto Detect file with Mac data goes as the type the mainline's
    // options give its name, where they give one.
    std::shared_ptr<CMOXMainlineOptions> typeOptions;
    if (doc->ClientCache() && !mainline.IsEmpty()) typeOptions = doc->ClientCache()->GetMainlineOptions(mainline, true, parent);
    add.typeOptions = typeOptions.get();
    add.undelete = options.m_overwriteIfFoundRemoved;
    add.makeWritable = options.m_makeWritable;
    add.customValues = &options.GetCustomFieldValues();
    add.label = options.m_label;
    add.replaceLabel = options.m_updateLabelWithVersion;
    add.stateId = options.m_stateID;
    add.signature = signature.get();
    add.codeReviewId = options.m_codeReviewID;
    if (attachActions && attachActions->GetCount()) add.attachActions = attachActions;
    // The desktop client's adds leave the request's cookie as it is.
    add.issueTrackerCookie = 0xFFFFFFFFu;
    add.bundleMaxMembers = CMOXDesktopTransfer::kBundleMaxMembers;
    // Two or more files go in bundles, also when only one of them is sent.
    add.singleWithoutBundle = files.GetCount() == 1;
    add.goOnStatuses = {kCmdStatusFileAlreadyExists, kCmdStatusRemovedFileExists, kCmdStatusTriggerScriptFailed};
    add.refused = [&run](uint8_t status, const CZQString& path, const CZQString& copy, const CZQString& text) {
        return run.Refused(status, path, copy, text);
    };
    // A Cancel there ends the run before the next file (context.cancelled).
    add.skipped = [&run](CMOXAddSkip why, const CZQString& path, const CZQString&) { run.Skipped(why, path); };
    add.reaching = [&run](const CZQString& path) { run.Reaching(path); };
    // The server's copy goes into the working folder this computer maps the
    // file's repository onto (or below it), or, with no mapping known, only
    // into the folder the file was added from: never where the reply alone
    // says. A missing one is made as the user's options say.
    // The mappings are read before the run, which asks nothing more of the
    // server for them.
    std::map<std::string, CZQString> mapped;
    for (const CMOXAddEntry& entry : entries)
        if (!mapped.count(Std(entry.repository)))
            mapped[Std(entry.repository)] =
                CMOXDesktopTransfer::MappedWorkingFolder(*doc, entry.repository, branch);
    add.confinedTo = [&mapped](const CZQString& path, const CZQString& repository, const CZQString&) {
        const auto it = mapped.find(Std(repository));
        return it == mapped.end() || it->second.IsEmpty() ? Z(ParentOf(Slashed(path))) : it->second;
    };
    add.createWithoutAsking = doc->GetUserOptions().GetAlwaysCreateLocalDir();
    add.askDirectory = [&run](const CZQString& question) { return run.AskDirectory(question); };
    add.askUnreadable = [&run](const CZQString& question) { return run.AskUnreadable(question); };
    add.placed = [&run](const CZQString& path) { run.Placed(path); };
    add.placeWithoutFolder = true;
    // A batch's copies are all placed before its answers are taken up, so a
    // Cancel to the missing-folder question leaves the whole batch unanswered.
    add.placeBatchFirst = true;
    std::unique_ptr<CMOXChangelistEventList> events;
    if (changelistId != 0xFFFFFFFFu) {
        events.reset(new CMOXChangelistEventList());
        add.addToChangelist = [&run, &events](CMOXChangelistEvent* event) {
            if (auto* added = dynamic_cast<CMOXChangelistAddEvent*>(event)) run.Set(added->m_localFilePath, 0);
            events->AddEvent(event);
        };
    }
    CMOXTransferContext context;
    context.cancelled = [&run] { return run.Cancelled(); };
    context.notify = [&run](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile) run.Added(event);
        if (event.kind == CMOXTransferEvent::kError) run.Failed(event);
        // A refusal after it: the run did not end for the local failure.
        if (event.kind == CMOXTransferEvent::kServerError) run.stoppedBy = CZQString();
    };
    context.askLocal = [&run](CMOXLocalQuestion& question) { return run.AnswerLocal(question); };
    uint8_t status = comms.AddFiles(entries, add, context);
    run.Settle();
    // No to the folder question: the files answered so far stay added, and
    // nothing of the run's end is done.
    if (run.switchRefused) return kCmdStatusCancelled;
    // Every refusal was answered: only a cancel or a failure without an
    // answer ends the run with a status. A cancel of the progress dialog
    // leaves a failure its own status (a lost connection stays 10).
    if (run.answeredStop || (status == kCmdStatusOK && (run.cancelled || progress.WasCancelled())))
        status = kCmdStatusCancelled;
    if (reportExisting) *reportExisting = run.reportExisting;
    if (reportRemoved) *reportRemoved = run.reportRemoved;
    if (reportOtherErrors) *reportOtherErrors = run.reportOther;

    const bool fixes = fixActions && fixActions->GetCount() > 0;
    if (events && status == kCmdStatusOK && events->GetCount()) {
        status = comms.AddEventsToChangelist(changelistId, events.get());
        if (status == kCmdStatusOK && fixes)
            status = comms.SaveBrindelEventActionsToChangelist(fixActions, mainline, changelistId);
    } else {
        if (status == kCmdStatusOK && add.attachActions) status = comms.CommitAttachDefectAction();
        if (status == kCmdStatusOK && fixes) status = comms.SaveBrindelEventActions(fixActions);
        if (status != kCmdStatusCommunicationError) comms.DoneWithMultipleTransactions();
    }
    // The external issues get the files that went in (every file with a
    // changelist, where nothing was refused).
    if (status == kCmdStatusOK && externalAttachments && externalAttachments->GetCount() > 0) {
        CMOXExternalIssueFileAttachmentList added;
        // The target is the root of the first listed file's repository,
        // also when that file did not go in.
        CZQString target;
        if (const CZQString* first = repositories.GetStringAt(1)) GetRootFromRepoPath(*first, target);
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CZQString* repository = repositories.GetStringAt(i);
            const CZQString* name = names.GetStringAt(i);
            if (!repository || !name || name->IsEmpty()) continue;
            if (!events && (i > run.statuses.size() || run.statuses[i - 1] != kCmdStatusOK)) continue;
            auto* file = new CMOXExternalIssueFileAttachment();
            file->m_fileRecordID = 1;
            file->m_repository = *repository;
            file->m_fileName = *name;
            file->m_branch = branch;
            added.AddFileAttachmentToList(file);
        }
        CMOXExternalIssueAttachmentList attachments;
        attachments.AddIssueAttachmentListToList(externalAttachments);
        for (uint32_t i = 1; i <= attachments.GetCount(); ++i)
            if (CMOXExternalIssueAttachment* attachment = attachments.FetchIssueAttachmentAtNonConst(i))
                attachment->m_files.CopyFrom(&added);
        doc->ProcessExternalIssueAttachments(&attachments, target, &progress, changelistId, 0);
    }
    if (results) {
        results->clear();
        for (size_t i = 0; i < run.statuses.size(); ++i) {
            if (run.statuses[i] < 0) continue;
            const CZQString* file = files.GetStringAt(static_cast<uint32_t>(i + 1));
            results->push_back(CMOXResult::Of(static_cast<uint8_t>(run.statuses[i]), run.texts[i],
                                              file ? *file : CZQString()));
        }
    }
    doc->AddActivityLogBlankLine();
    // A run ended by a file's local failure (one that could not be read when
    // sent again after its refusal was answered): its reason names the file,
    // not the refusal answered. Any other failure keeps its own status and
    // the connection's text (a lost connection, a log-off).
    if (status != kCmdStatusOK && status != kCmdStatusCancelled && !run.stoppedBy.IsEmpty()) {
        status = kCmdStatusErrorCopyingFiles;
        comms.SetLastErrorMessage(run.stoppedBy);
    }
    return status;
}
