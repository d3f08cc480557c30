#include "gui/run/CMOXDesktopCheckout.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/run/MOXDesktopTransferRun.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

using moxrun::Button;
using moxrun::Filled;
using moxrun::FinishRun;
using moxrun::IsWritableFile;
using moxrun::StartRun;
using moxrun::TransferRun;
using moxrun::TrimLineEnd;

namespace {

// The report of a refused check-out by status; empty when none is made.
CZQString Refusal(uint8_t status, const CZQString& localPath, const CZQString& serverPath,
                          CZQString errorText, const CMOXCheckoutReports& reports) {
    switch (status) {
        case kCmdStatusCancelled:
            return CZQString();
        case kCmdStatusCheckedOutByAnotherUser:
            return Filled("Unable to exclusively check out the following file: \n%s \nIt is already checked out by "
                          "another user.",
                          localPath);
        case kCmdStatusAlreadyCheckedOut:
            return reports.alreadyCheckedOut
                       ? Filled("You have already checked out the following file: \n%s.", localPath)
                       : CZQString();
        case kCmdStatusExclusivelyLocked:
            return reports.locked
                       ? Filled("Unable to check out the following file: \n%s \nIt is locked by another user.",
                                localPath)
                       : CZQString();
        default: {
            if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, errorText);
            CZQString text = Filled("Unable to check out the following file: \n%s.", serverPath);
            text += "\n";
            text += errorText;
            return text;
        }
    }
}

// The check-in event of a file checked out into a changelist, as the check-in
// dialog's defaults would check it in.
CMOXChangelistCheckInEvent* CheckInEventFromDefaults(CMOXClientDoc& doc, const CMOXCheckoutOptions& options,
                                                     const CMOXTransferEvent& checkedOut) {
    const CMOXDialogDefaults& defaults = doc.GetUserOptions().GetDialogDefaults();
    auto* event = new CMOXChangelistCheckInEvent();
    event->m_skipServerAutoMerge = defaults.GetFlag(CMOXDialogDefaults::kCheckInSkipAutoMerge);
    event->m_updateVersionEvenIfUnchanged = defaults.GetFlag(CMOXDialogDefaults::kCheckInAllowNull);
    event->m_makeWritable = defaults.GetFlag(CMOXDialogDefaults::kCheckInMakeWritable);
    const CZQString& local = defaults.GetCheckInHandleLocal();
    event->m_keepCheckedOut = local == "Keep checked out";
    event->m_doNotGet = !(local == "Get file after check in") && !event->m_keepCheckedOut;
    event->m_removeLocalCopy = local == "Remove local copy";
    event->SetComment(options.comment);
    event->m_eolFormat = doc.GetEOLFormat();
    // The computer the connection names, the user's override included.
    event->m_computer = doc.Comms() ? doc.Comms()->GetClientDescription() : doc.GetLocalHostName();
    event->m_branch = checkedOut.branch;
    const int slash = checkedOut.text.ReverseFind('/');
    event->m_repository = slash < 0 ? CZQString() : checkedOut.text.Left(slash);
    event->m_name = checkedOut.text.Mid(slash + 1, static_cast<int>(checkedOut.text.GetLength()) - slash - 1);
    event->m_localFilePath = checkedOut.path;
    event->m_version = checkedOut.version;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(checkedOut.path, event->m_dateTime, kMOXFileTypeText);
    return event;
}

}  // namespace

CMOXDesktopCheckout::CMOXDesktopCheckout(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress)
    : m_parent(parent), m_doc(doc), m_progress(progress) {}

CZQString CMOXDesktopCheckout::RefusalText(uint8_t status, const CZQString& path, const CZQString& errorText) {
    return Refusal(status, path, path, errorText, CMOXCheckoutReports());
}

bool CMOXDesktopCheckout::OnlyFilesRefused() const {
    if (m_result.status != kCmdStatusErrorCopyingFiles || m_otherFailure) return false;
    for (uint8_t reply : m_replies)
        if (reply != kCmdStatusOK) return true;
    return false;
}

CZQString CMOXDesktopCheckout::CheckedOutVersion() const {
    return m_checkedOut.empty() ? CZQString() : m_checkedOut.front().version;
}

const CMOXResult& CMOXDesktopCheckout::Run(const std::vector<CZQString>& items) {
    m_replies.clear();
    m_replyResults.clear();
    m_checkedOut.clear();
    m_cancelledBundle.clear();
    m_otherFailure = false;
    if (!m_doc || !m_doc->Comms()) return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    // One status and one result per reply, in order.
    const auto reply = [this](const CMOXResult& result) {
        m_replies.push_back(result.status);
        m_replyResults.push_back(result);
    };
    std::vector<CMOXTransferEvent>* const checkedOut = &m_checkedOut;
    // The options as sent: the run fills in the desktop's part.
    CMOXCheckoutOptions sent = options;
    const CMOXCheckoutHooks* const hooks = this->hooks;
    TransferRun run{m_parent, m_doc, m_progress, false, false, true, {}, {}, !singleFile, g_ppixmapCheckOut};
    run.askSwitch = askSwitch;
    const bool reportCopies = g_fReportCopyErrors, reportRemoves = g_fReportRemoveErrors;
    CMOXTransferContext context = StartRun(run, sent, policies, false);
    if (continuing) {
        g_fReportCopyErrors = reportCopies;
        g_fReportRemoveErrors = reportRemoves;
    }
    // A failure before the listing is in (the listing itself) is the
    // caller's to show: no file's report for it.
    bool listingIn = !(hooks && hooks->listingReady);
    if (hooks) {
        context.askCreateFolder = hooks->askFolder;
        sent.passOverOwnCheckouts = hooks->passOverOwnCheckouts;
        // The front end may set the progress range once the listing is in:
        // the questions then go by it.
        if (hooks->listingReady)
            sent.listingReady = [&run, &listingIn, hooks](const CMOXFileList& listing) {
                listingIn = true;
                const bool ready = hooks->listingReady(listing);
                run.multiple = run.progress && run.progress->Maximum() > 1;
                return ready;
            };
    }
    // The activity line of the file checked out last: "Retrieved and
    // checked out file " when the reply's contents were placed, else
    // "Checked out file ". In a bundle a local copy that is kept (a writable
    // one the reply brought nothing for, or one the user keeps) gets none;
    // one file is always logged.
    const char* line = nullptr;
    CZQString linePath;
    auto writeLine = [&] {
        if (line) run.Log(line, linePath);
        line = nullptr;
    };
    context.notify = [&](const CMOXTransferEvent& event) {
        switch (event.kind) {
            case CMOXTransferEvent::kFile:
                if (event.outcome == CMOXTransferEvent::kKept && event.path == linePath)
                    line = singleFile ? "Checked out file " : nullptr;
                writeLine();
                if (event.outcome == CMOXTransferEvent::kFetched) {
                    if (stepsPerFile) run.Step(event.path);
                    run.lastFile = event.path;
                }
                break;
            case CMOXTransferEvent::kCheckedOut: {
                writeLine();
                reply(CMOXResult());
                if (checkedOut) checkedOut->push_back(event);
                const bool contents = event.outcome == CMOXTransferEvent::kFetched;
                // Without contents a writable local copy is kept as it is.
                if (contents || singleFile || !IsWritableFile(event.path)) {
                    line = contents ? "Retrieved and checked out file " : "Checked out file ";
                    linePath = event.path;
                }
                break;
            }
            case CMOXTransferEvent::kHeldCheckout:
                // Checked out here already: nothing was sent, nothing logged.
                writeLine();
                reply(CMOXResult());
                if (checkedOut) checkedOut->push_back(event);
                break;
            case CMOXTransferEvent::kLocalRename:
                writeLine();
                run.LogLocalRename(event);
                break;
            case CMOXTransferEvent::kError:
                m_otherFailure = true;
                if (event.path == linePath) line = nullptr;
                writeLine();
                if (!event.path.IsEmpty()) run.CopyFailed(kMOXCheckoutCopyFailedText, event.path, event.text);
                else run.AddError(event.text);
                break;
            case CMOXTransferEvent::kServerError: {
                writeLine();
                if (!listingIn) {
                    m_otherFailure = true;
                    run.AddError(TrimLineEnd(event.text));
                    break;
                }
                const CZQString why = TrimLineEnd(event.text);
                // Refused once the run was cancelled: the file's own status,
                // and nothing more is said.
                const bool afterCancel = event.outcome == CMOXTransferEvent::kSkipped;
                if (!afterCancel) run.AddError(why);
                // A refused check-out names its file; other refusals concern
                // the last file reported.
                const CZQString refused = event.file.IsEmpty() ? run.lastFile : event.file;
                CZQString serverPath = event.path;
                if (!refused.IsEmpty()) {
                    const int slash = refused.ReverseFind('/');
                    serverPath += "/";
                    serverPath += refused.Mid(slash + 1, static_cast<int>(refused.GetLength()) - slash - 1);
                }
                reply(CMOXResult::Of(event.status, why, serverPath));
                const CZQString text = Refusal(event.status, refused, serverPath, why, reports);
                if (text.IsEmpty() || !run.reportFailures || policies.writable == kWritableFileSkip ||
                    run.cancelled || afterCancel)
                    break;
                std::vector<Button> buttons = {CVRMessageBox::MBOK};
                // 214 alone in its bundle offers OK.
                if (run.Multiple() && !(event.status == kCmdStatusAlreadyInPendingChangelist && event.members == 1))
                    buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll};
                if (run.Multiple() && cancelAllowed) buttons.push_back(CVRMessageBox::MBCancel);
                const int answer = run.ReportOrCancel(text, buttons);
                if (answer == CVRMessageBox::MBSkipAll) {
                    policies.writable = kWritableFileSkip;
                    if (event.status == kCmdStatusAlreadyCheckedOut) reports.alreadyCheckedOut = false;
                    if (event.status == kCmdStatusExclusivelyLocked || event.status == kCmdStatusCheckedOutByAnotherUser) reports.locked = false;
                }
                break;
            }
            default:
                break;
        }
    };
    // A cancel at the question about a bundle's local copy: the files that
    // bundle checked out are undone again, their local copies left as they are.
    std::vector<CMOXTransferEvent> undo;
    if (!singleFile) sent.cancelledBundle = [&undo](const std::vector<CMOXTransferEvent>& files) { undo = files; };
    // A bundled check-out keeps a local copy that holds the received bytes
    // without a question (a single file's asks about a writable one).
    sent.sameBytesKeptUnasked = !singleFile;
    CMOXCheckoutRun checkout(context);
    CMOXResult result = checkout.Run(*m_doc->Comms(), items, sent, m_progress);
    if (hooks) hooks->started = checkout.Started();
    askSwitch = run.askSwitch;
    writeLine();
    if (!undo.empty()) {
        m_cancelledBundle = std::move(undo);
        result = CMOXResult::Of(kCmdStatusCancelled);
    }
    return m_result = FinishRun(run, result);
}

const CMOXResult& CMOXDesktopCheckout::OneFile(const CZQString& repositoryFilePath, uint32_t changelistId) {
    const int slash = repositoryFilePath.ReverseFind('/');
    if (slash <= 0 || !m_doc || !m_doc->Comms()) return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    options.repository = repositoryFilePath.Left(slash);
    const CZQString name =
        repositoryFilePath.Mid(slash + 1, static_cast<int>(repositoryFilePath.GetLength()) - slash - 1);
    // The reports of this file only.
    const CMOXCheckoutReports standing = reports;
    const bool single = singleFile;
    reports = CMOXCheckoutReports();
    singleFile = true;
    Run({name});
    reports = standing;
    singleFile = single;
    // The server's refusal of the one file is the result.
    if (!m_result.Ok() && !m_result.Cancelled())
        for (uint8_t reply : m_replies)
            if (reply != kCmdStatusOK) m_result.status = reply;
    if (m_checkedOut.empty() || !m_result.Ok()) return m_result;
    const CMOXResult added = AddToChangelist(m_doc, options, m_checkedOut, changelistId);
    if (!added.Ok()) m_result = added;
    return m_result;
}

CMOXResult CMOXDesktopCheckout::AddToChangelist(CMOXClientDoc* doc, const CMOXCheckoutOptions& options,
                                                const std::vector<CMOXTransferEvent>& checkedOut,
                                                uint32_t changelistId) {
    if (changelistId == 0xFFFFFFFFu || checkedOut.empty()) return CMOXResult();
    if (!doc || !doc->Comms()) return CMOXResult::Of(kCmdStatusInvalidParameter);
    CMOXChangelistEventList events;
    for (const CMOXTransferEvent& file : checkedOut) events.AddEvent(CheckInEventFromDefaults(*doc, options, file));
    const CMOXResult added = doc->Comms()->ResultOf(doc->Comms()->AddEventsToChangelist(changelistId, &events));
    return added.Ok() ? CMOXResult() : added;
}

namespace {

const char* const kAddToChangelistFailedPrefix = "Error adding to changelist: ";

// Runs step when it goes out of scope.
struct StepAfter {
    std::function<void()> step;
    ~StepAfter() { step(); }
};

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString path = folder;
    if (path.IsEmpty() || !(path.Right(1) == "/")) path += "/";
    path += name;
    return path;
}

// The files of one branch handed to the engine together, one bundle's
// worth: repository entries, each followed by its files (copies), the
// places of those files among the caller's files and their listed bytes.
struct CheckoutRun {
    CZQString branch;
    CMOXFileList list;
    bool hasFiles = false;
    bool entryAdded = false;  // the entry of the files' repository is in list
    std::vector<size_t> places;
    int64_t bytes = 0;
    // Full: the engine sends a bundle once it holds more than this.
    bool Full() const {
        return places.size() > CMOXDesktopTransfer::kBundleMaxMembers || bytes > kMOXBundleMaxBytes;
    }
};

}  // namespace

uint8_t MOXDesktopCheckOutItems(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg& progress,
                                const CZQStringList& branches, CMOXFileList* items,
                                const CMOXCheckOutEventOptions& options, const CZQString& mainlineId,
                                CZQString& errorText, uint32_t changelistId, const CZQString& localFolder,
                                bool* askCreateFolder, bool* reportLocked, bool* reportAlreadyCheckedOut,
                                WritableFileOperation* writable, std::vector<uint8_t>* statuses,
                                std::vector<CMOXResult>* results, bool cancelAllowed, bool askOnMismatch) {
    if (!doc || !items || branches.GetCount() == 0) return kCmdStatusClientFailure;
    CMOXConnectionScope connection(*doc);
    uint8_t status = connection.Status();
    if (status != kCmdStatusOK) return status;
    CMOXComms& comms = *doc->Comms();
    if (items->GetCount() == 0) return kCmdStatusOK;

    CMOXDesktopCheckout checkout(parent, doc, &progress);
    checkout.cancelAllowed = cancelAllowed;
    checkout.stepsPerFile = false;
    // A "Yes All" at the question switches it off for the rest of the walk.
    checkout.askSwitch = askOnMismatch;
    CMOXCheckoutReports& reports = checkout.reports;
    reports.locked = reportLocked ? *reportLocked : true;
    reports.alreadyCheckedOut = reportAlreadyCheckedOut ? *reportAlreadyCheckedOut : true;
    CMOXLocalFilePolicies& policies = checkout.policies;
    policies.writable = policies.modified = policies.checkedOut =
        writable ? *writable : static_cast<WritableFileOperation>(options.m_writableFileOperation);
    CMOXCheckoutOptions& run = checkout.options;
    run.comment = options.GetComment();
    run.comment.TrimRight();
    run.exclusive = options.m_exclusive;
    run.force = options.m_forceFetch;
    run.fileDate = static_cast<FileDate>(options.m_fileTimestamp);
    run.listedMainlineId = mainlineId;
    // A missing local folder is asked about (Create, Create all, Skip,
    // Skip and cloak, Cancel) while the caller's answer says so.
    bool askFolder = askCreateFolder ? *askCreateFolder : true;
    const bool silently = doc->GetUserOptions().GetAlwaysCreateLocalDir();
    CMOXCheckoutHooks hooks;
    // A folder skipped once stays skipped for the later bundles of the walk.
    std::set<std::string> skippedFolders;
    hooks.askFolder = [&](const CZQString& target, const CZQString& repository) {
        const std::string folder = target.GetSafeStringPtr();
        if (skippedFolders.count(folder)) return CMOXFolderAnswer::kSkip;
        const uint32_t answer = CMOXDesktopTransfer::CreateDir(doc, parent, target, run.branch, repository,
                                                               askFolder, silently, g_ppixmapCheckOut);
        if (answer == CMOXCreateDirAnswer::kCancel) return CMOXFolderAnswer::kCancel;
        if (answer != CMOXCreateDirAnswer::kSkip) return CMOXFolderAnswer::kCreate;
        skippedFolders.insert(folder);
        return CMOXFolderAnswer::kSkip;
    };
    // The folders are asked about once the files to check out are known.
    hooks.listingReady = [](const CMOXFileList&) { return true; };
    checkout.hooks = &hooks;
    // Each item shows its path and moves the bar one step as it is walked.
    const auto walked = [&progress](const CZQString& text, bool done) {
        if (!progress.isVisible()) return;
        if (done) {
            progress.SetValue(progress.Value() + 1);
            return;
        }
        progress.SetLabelText(text);
        progress.ProcessEvents();
    };

    // Each file's status and result at its place among the files walked (a
    // file this user has checked out already at once, the others when
    // their run is sent), so that they pair with the files in list order.
    std::vector<uint8_t> placedStatuses;
    std::vector<CMOXResult> placedResults;
    std::vector<bool> placed;
    const auto place = [&](size_t at, uint8_t fileStatus, const CMOXResult& result) {
        placedStatuses[at] = fileStatus;
        placedResults[at] = result;
        placed[at] = true;
    };
    const auto newPlace = [&]() {
        placedStatuses.push_back(kCmdStatusOK);
        placedResults.emplace_back();
        placed.push_back(false);
        return placed.size() - 1;
    };
    std::vector<CMOXTransferEvent> checkedOut;
    const auto send = [&](CheckoutRun& files) {
        if (!files.hasFiles || status != kCmdStatusOK) return;
        run.branch = files.branch;
        run.listed = &files.list;
        const CMOXResult& result = checkout.Run({});
        // The later bundles of the walk keep its "Skip All" answers.
        checkout.continuing = true;
        // Files the server refused were asked about (or passed over as the
        // answers say) and keep their own statuses: the walk goes on.
        status = checkout.OnlyFilesRefused() ? static_cast<uint8_t>(kCmdStatusOK) : result.status;
        // The text of the last failure stays for the caller.
        if (!result.Ok()) errorText = result.text;
        // One reply per file of the run, in its order.
        const std::vector<uint8_t>& replies = checkout.Replies();
        for (size_t k = 0; k < replies.size() && k < files.places.size(); ++k)
            place(files.places[k], replies[k],
                  k < checkout.ReplyResults().size() ? checkout.ReplyResults()[k] : CMOXResult());
        checkedOut.insert(checkedOut.end(), checkout.CheckedOut().begin(), checkout.CheckedOut().end());
        if (!checkout.CancelledBundle().empty())
            MOXDesktopUndoCheckouts(parent, doc, checkout.CancelledBundle(), run.listedMainlineId);
        files.list.EmptyListAndDeleteContents();
        files.hasFiles = false;
        files.entryAdded = false;
        files.places.clear();
        files.bytes = 0;
    };

    // Each item's branch, held by the item: later shares of a file leave the
    // list as the walk goes, and the items after them keep their own.
    std::map<const CMOXFileListObj*, CZQString> branchOf;
    {
        CZQString branch = *branches.GetStringAt(1);
        for (uint32_t i = 1; i <= items->GetCount(); ++i) {
            if (i <= branches.GetCount()) branch = *branches.GetStringAt(i);
            if (const CMOXFileListObj* item = items->FetchMOXFileListObjAt(i)) branchOf[item] = branch;
        }
    }
    CheckoutRun files;
    files.branch = *branches.GetStringAt(1);
    const CMOXFileListObj* repository = nullptr;  // the entry the next files go under
    CZQString folder = localFolder;
    const CZQString& user = comms.GetUserName();
    for (uint32_t i = 1; i <= items->GetCount() && status == kCmdStatusOK; ++i) {
        if (progress.WasCancelled()) {
            status = kCmdStatusCancelled;
            break;
        }
        CMOXFileListObj* item = items->FetchMOXFileListObjAt(i);
        if (!item) {
            walked(CZQString(), true);
            continue;
        }
        walked(item->IsRepository() ? item->m_repositoryPath : Joined(item->m_repositoryPath, item->m_name), false);
        // However the item ends, the bar moves on after it.
        const StepAfter stepAfter{[&walked] { walked(CZQString(), true); }};
        const CZQString& branch = branchOf[item];
        if (!(branch == files.branch)) {
            send(files);
            files.branch = branch;
            files.entryAdded = false;
        }
        if (item->IsRepository()) {
            repository = item;
            files.entryAdded = false;
            folder = MOXRepositoryWorkingDir(*item);
            continue;
        }
        if ((item->m_flags & CMOXFileListObj::kFlagCheckedOut) && item->m_checkedOutBy.Compare(user, true) == 0) {
            place(newPlace(), kCmdStatusOK, CMOXResult());
            CMOXTransferEvent mine;
            mine.kind = CMOXTransferEvent::kCheckedOut;
            mine.path = Joined(folder, item->m_name);
            mine.text = Joined(item->m_repositoryPath, item->m_name);
            mine.branch = files.branch;
            mine.version = item->m_checkedOutVersion;
            checkedOut.push_back(mine);
            continue;
        }
        // Queued: the file's later shares are neither requested nor walked
        // (the list owns them).
        if (item->m_flags & CMOXFileListObj::kFlagShared)
            items->CleanListOfDuplicateSharesAfterFound(i + 1, item, true);
        if (!files.entryAdded) {
            CMOXFileListObj* entry = repository ? repository->Clone() : new CMOXFileListObj();
            if (!repository) {
                entry->m_flags = CMOXFileListObj::kFlagRepository;
                entry->m_repositoryPath = item->m_repositoryPath;
                entry->SetCheckoutWorkDir(folder);
            } else if (!folder.IsEmpty()) {
                // The transfer reads the entry's check-out working directory;
                // a repository tree's record carries it in its check-out location.
                entry->SetCheckoutWorkDir(folder);
            }
            files.list.AddMOXFileListObjToList(entry, false, false);
            files.entryAdded = true;
        }
        files.list.AddMOXFileListObjToList(item->Clone(), false, false);
        files.hasFiles = true;
        files.places.push_back(newPlace());
        files.bytes += static_cast<int64_t>(item->m_size);
        // A full bundle goes to the server now, during the walk.
        if (files.Full()) send(files);
    }
    // The rest; files still waiting are not sent after a cancel or a failure.
    send(files);
    // The statuses up to the first file that got none (the walk stopped
    // before its run was sent, or within it).
    for (size_t at = 0; at < placed.size() && placed[at]; ++at) {
        if (statuses) statuses->push_back(placedStatuses[at]);
        if (results) results->push_back(placedResults[at]);
    }

    if (askCreateFolder) *askCreateFolder = askFolder;
    if (reportLocked) *reportLocked = reports.locked;
    if (reportAlreadyCheckedOut) *reportAlreadyCheckedOut = reports.alreadyCheckedOut;
    if (writable) *writable = policies.writable;

    if (changelistId != kMOXNoChangelist && (status == kCmdStatusOK || status == kCmdStatusCancelled) &&
        !checkedOut.empty()) {
        const CMOXResult added = CMOXDesktopCheckout::AddToChangelist(doc, run, checkedOut, changelistId);
        if (!added.Ok()) {
            CZQString why = added.text;
            if (why.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(added.status, why);
            errorText = CZQString(kAddToChangelistFailedPrefix);
            errorText += why;
            status = added.status;
        }
    }
    connection.Release();
    if (progress.isVisible()) progress.SetValue(progress.Maximum());
    return status;
}
