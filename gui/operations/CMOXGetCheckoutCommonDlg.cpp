#include "gui/operations/CMOXGetCheckoutCommonDlg.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXBackgroundTransfer.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "gui/operations/MOXFileOptionForms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

bool g_fReportCopyErrors = true;
bool g_fReportRenameErrors = true;
bool g_fReportCleanupErrors = true;
bool g_fReportRemoveErrors = true;

const char* const kMOXWritableFilePrompt =
    "The following file is writable: \n%s \nDo you want to replace it with the file from the repository?";
const char* const kMOXCheckedOutFilePrompt =
    "The following file is already checked out: \n%s \nDo you want to replace it with the file from the repository?";
const char* const kMOXModifiedFilePrompt =
    "The following file is modified: \n%s \nDo you want to replace it with the file from the repository?";
const char* const kMOXRemovedModifiedFilePrompt =
    "The following file was removed from Tavrin MOX, but is modified in your local directory: \n%s \nDo you want "
    "to delete it from your local directory?";
const char* const kMOXDirectoryExistsText = "A directory by the name of \"%s\" already exists.";
const char* const kMOXGetCopyFailedText = "Unable to copy the following file to the specified directory: \n\t%s";
const char* const kMOXGetRemovedNotDeletedText =
    "The following file was removed from Tavrin MOX but could not be deleted locally:\n%s ";
const char* const kMOXCheckoutCopyFailedText =
    "Unable to copy the following file to the working directory: \n\t%s \nThe file was still Checked Out, but you "
    "may encounter problems when trying to work with it.";

const char* const kMOXRenameFailedText = "The file was renamed in Tavrin MOX but cannot be renamed locally:\n%s ";
const char* const kMOXCleanupFailedText =
    "The local file is no longer under source control and cannot be deleted locally:\n%s ";

const char* const kMOXCreateFolderQuestion =
    "The following local directory does not exist: \n%s \nDo you want to create it?";
const char* const kMOXCreateFolderFailedText =
    "Error creating directory:\n%s\nMake sure that the drive exists and is writable.";

namespace {

using Button = CVRMessageBox::ButtonId;

CMOXPromptHook& PromptHook() {
    static CMOXPromptHook hook;
    return hook;
}

bool PromptHookSet() { return static_cast<bool>(PromptHook()); }

// The text with its one "%s" replaced by value.
CZQString Filled(const char* format, const CZQString& value) {
    return CZQString::fromUTF8(ZQFillPlaceholders(format, {value.GetSafeStringPtr()}).c_str());
}

bool IsFolder(const CZQString& path) {
    struct stat st;
    return ::stat(path.GetSafeStringPtr(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableFile(const CZQString& path) {
    struct stat st;
    return ::lstat(path.GetSafeStringPtr(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0200);
}

const char* Caption(Button button) {
    switch (button) {
        case CVRMessageBox::MBSkip: return "&Skip";
        case CVRMessageBox::MBSkipAll: return "Skip &All";
        case CVRMessageBox::MBCancel: return "Cancel";
        default: return "OK";
    }
}

// A warning box with the captions "OK", "&Skip", "Skip &All" and "Cancel"
// (VRAskBox); a box closed, or an answer not offered, is Cancel.
int Warn(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons) {
    int answer = CVRMessageBox::MBCancel;
    if (PromptHookSet()) {
        answer = CMOXGetCheckoutCommonDlg::Ask(parent, text, buttons);
    } else {
        const char* captions[3] = {nullptr, nullptr, nullptr};
        for (size_t i = 0; i < buttons.size() && i < 3; ++i) captions[i] = Caption(buttons[i]);
        const int index = VRAskBox(text, parent, QMessageBox::Warning, captions[0], captions[1], captions[2],
                                   CZQString(kMOXProductName), 0, -1);
        if (index >= 0 && static_cast<size_t>(index) < buttons.size()) answer = buttons[static_cast<size_t>(index)];
    }
    bool offered = false;
    for (Button b : buttons) offered = offered || b == answer;
    return offered ? answer : static_cast<int>(CVRMessageBox::MBCancel);
}

// What one run shares between the engine's callbacks.
struct Run {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg* progress = nullptr;
    bool cancelled = false;
    bool autoMerge = false;
    bool withTools = true;  // replace questions offer Differences and Merge
    CZQString errorText;
    CZQString lastFile;  // the local path of the last file reported
    bool reportFailures = true;  // failed files asked about (a single file's caller reports its own)
    bool force = false;  // the run replaces current local copies too
    QPixmap* icon = nullptr;     // of the folder question: the get's or the check-out's
    bool askSwitch = true;       // the folder question is asked (Yes All clears it for the run)
    CZQString serverFolder = CZQString();  // of the files being reported
    CMOXProgressLabels ownLabels = {};      // a label for every entry
    CMOXProgressLabels* labels = &ownLabels;  // the caller's when it counts a longer list
    bool bundlePending = false;  // a file was queued since the last bundle was placed
    uint64_t placed = 0;         // the files placed so far
    // More than one file: the progress range at the start, before a
    // transfer followed in bytes sets it to the byte count.
    bool multiple = false;

    // One file's own procedure (HandleGetOnSingleFile, HandleCheckoutOnSingleFile).
    bool SingleFile() const { return !reportFailures; }
    // More than one file: questions carry their answers for all files.
    bool Multiple() const { return multiple; }
    QWidget* BoxParent() const { return progress ? static_cast<QWidget*>(progress) : parent; }
    void Cancel() {
        cancelled = true;
        if (progress) progress->cancel();
    }
    bool Cancelled() {
        if (progress) {
            progress->ProcessEvents();
            if (progress->WasCancelled()) cancelled = true;
        }
        return cancelled;
    }
    void Log(const char* what, const CZQString& path) const {
        if (!doc) return;
        CZQString line(what);
        line += path;
        doc->AddActivityLogLine(line);
    }
    // One entry: the label as its frequency allows (then the events, for
    // Stop), the bar one further.
    void Step(const CZQString& label) {
        const bool shows = labels->Next(bundlePending);
        if (!progress) return;
        if (shows) {
            progress->SetLabelText(label);
            progress->ProcessEvents();
        }
        if (progress->Value() < progress->Maximum()) progress->SetValue(progress->Value() + 1);
    }
    // The server path of a local file of the folder being reported.
    CZQString ServerPath(const CZQString& localPath) const {
        const int slash = localPath.ReverseFind('/');
        CZQString path = serverFolder;
        path += "/";
        path += localPath.Mid(slash + 1, static_cast<int>(localPath.GetLength()) - slash - 1);
        return path;
    }
    // Asks over the progress dialog; Cancel, or a box closed without one of
    // its buttons, cancels the run.
    int AskOrCancel(const CZQString& text, const std::vector<Button>& buttons) {
        const int answer = CMOXGetCheckoutCommonDlg::Ask(BoxParent(), text, buttons);
        bool offered = false;
        for (Button b : buttons) offered = offered || b == answer;
        if (answer == CVRMessageBox::MBCancel || !offered) Cancel();
        return answer;
    }
    // The warning box of a failure during the run; Cancel, or a box
    // closed, cancels the run.
    int ReportOrCancel(const CZQString& text, const std::vector<Button>& buttons) {
        const int answer = Warn(BoxParent(), text, buttons);
        if (answer == CVRMessageBox::MBCancel) Cancel();
        return answer;
    }
    void AddError(const CZQString& text) {
        if (!errorText.IsEmpty()) errorText += "\n";
        errorText += text;
    }
    // A local copy that followed its file's rename or removal on the server.
    void LogLocalRename(const CMOXTransferEvent& event) const {
        if (event.outcome == CMOXTransferEvent::kDeleted) Log("Deleted file from local directory: ", event.text);
        if (event.outcome != CMOXTransferEvent::kRenamed) return;
        CZQString to(" to ");
        to += event.path;
        CZQString from(event.text);
        from += to;
        Log("Renamed the local file ", from);
    }
    // The engine's questions about a working folder and a local copy: the
    // folder question through the document; a failed rename or clean-up
    // while its switch is on, with Skip, Skip All and Cancel (OK alone for
    // one file). 76 cancels the run.
    uint8_t AnswerLocal(CMOXLocalQuestion& question) {
        if (question.kind == CMOXLocalQuestion::kSwitchFolder) {
            const uint8_t status = doc->HandleBranchRepoMismatchInHiddenFile(
                askSwitch, question, BoxParent(), icon, progress && progress->Maximum() != 0);
            if (status == kCmdStatusCancelled) Cancel();
            return status;
        }
        const bool rename = question.kind == CMOXLocalQuestion::kRenameFailed;
        bool& report = rename ? g_fReportRenameErrors : g_fReportCleanupErrors;
        if (!report) return kCmdStatusOK;
        CZQString text = Filled(rename ? kMOXRenameFailedText : kMOXCleanupFailedText,
                                rename ? question.serverPath : question.path);
        if (!question.errorText.IsEmpty()) {
            text += "\n";
            text += question.errorText;
        }
        std::vector<Button> buttons = {CVRMessageBox::MBOK};
        if (Multiple()) buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        const int answer = AskOrCancel(text, buttons);
        if (answer == CVRMessageBox::MBSkipAll) report = false;
        return cancelled ? static_cast<uint8_t>(kCmdStatusCancelled) : static_cast<uint8_t>(kCmdStatusOK);
    }
    // A received file that could not be placed: reported while
    // g_fReportCopyErrors is set, with Skip, Skip All and Cancel.
    void CopyFailed(const char* format, const CZQString& path, const CZQString& why) {
        AddError(why);
        if (!reportFailures) return;
        if (!CMOXGetCheckoutCommonDlg::ReportCopyFailure(parent, progress, format, path, why, true, Multiple())) Cancel();
    }
    // A local copy that could not be deleted: a file removed on the server
    // (named by its server path), or one that left the repository (with the
    // file system's reason); each kind reported while its switch is set.
    void DeleteFailed(const CMOXTransferEvent& event) {
        bool& report = event.unlisted ? g_fReportCleanupErrors : g_fReportRemoveErrors;
        if (!reportFailures || !report || cancelled) return;
        CZQString text;
        if (event.unlisted) {
            text = Filled(kMOXCleanupFailedText, event.path);
            if (!event.text.IsEmpty()) {
                text += "\n";
                text += event.text;
            }
        } else {
            text = Filled(kMOXGetRemovedNotDeletedText, ServerPath(event.path));
        }
        std::vector<Button> buttons = {CVRMessageBox::MBOK};
        if (Multiple()) buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        if (ReportOrCancel(text, buttons) == CVRMessageBox::MBSkipAll) report = false;
    }
};

// The question's policy and kind for one of the engine's questions (a
// deletion; replace questions come with the file, below).
bool Decide(Run& run, CMOXLocalFilePolicies& policies, CMOXTransferAsk question, const CZQString& path) {
    WritableFileOperation* policy = &policies.writable;
    if (question == CMOXTransferAsk::kReplaceModified) policy = &policies.modified;
    if (question == CMOXTransferAsk::kDeleteModified) policy = &policies.removedModified;
    if (question == CMOXTransferAsk::kOverwriteSinceMerge) return false;
    if (*policy == kWritableFileReplace) return true;
    if (*policy == kWritableFileSkip || run.Cancelled()) return false;
    bool skip = false, replace = false;
    CMOXGetCheckoutCommonDlg::PromptOnFileOverwrite(run.parent, path, *policy, skip, replace, run.progress, false,
                                                    question == CMOXTransferAsk::kReplaceModified,
                                                    question == CMOXTransferAsk::kDeleteModified, !run.Multiple(),
                                                    run.cancelled);
    return replace && !skip;
}

CMOXTransferContext Context(Run& run, CMOXLocalFilePolicies& policies) {
    CMOXTransferContext context;
    context.ask = [&run, &policies](CMOXTransferAsk question, const CZQString& path) {
        return Decide(run, policies, question, path);
    };
    context.askAbout = [&run, &policies](CMOXTransferQuestion& file) {
        // A bundled check-out's local copy that holds the received bytes
        // stays, unasked.
        if (!run.force && !run.SingleFile() && !file.received.IsEmpty() &&
            CMOXClientDoc::GetBinaryFileDiff(file.received, file.localPath) == 1)
            return false;
        const bool modified = file.kind == CMOXTransferAsk::kReplaceModified;
        WritableFileOperation& policy =
            file.checkedOut ? policies.checkedOut : modified ? policies.modified : policies.writable;
        if (policy == kWritableFileReplace) return true;
        if (policy == kWritableFileSkip || run.Cancelled()) return false;
        bool skip = false, replace = false;
        CMOXOverwriteTools tools;
        tools.doc = run.doc;
        tools.file = &file;
        tools.autoMerge = run.autoMerge;
        // A single file's own question knows no checked-out text and offers
        // Cancel only over a progress dialog. A single check-out asks about
        // a writable copy with the writable text; its read-only edited copy
        // is asked about too, with the modified text, so that the edit is
        // not lost unasked.
        const bool singleFile = run.SingleFile();
        const bool checkout = !file.received.IsEmpty();
        const bool modifiedText = modified && !(singleFile && checkout && IsWritableFile(file.localPath));
        CMOXGetCheckoutCommonDlg::PromptOnFileOverwrite(run.parent, file.localPath, policy, skip, replace,
                                                        run.progress, file.checkedOut && !singleFile, modifiedText,
                                                        false, !run.Multiple(), run.cancelled,
                                                        run.withTools ? &tools : nullptr,
                                                        !singleFile || run.progress);
        return replace && !skip;
    };
    context.cancelled = [&run] { return run.Cancelled(); };
    context.askLocal = [&run](CMOXLocalQuestion& question) { return run.AnswerLocal(question); };
    return context;
}

// A run's start: the copy failures reported again, the desktop client's
// bundle size, the document's cloaked repositories, end-of-line format and
// comparison method, and the questions and Cancel of the run.
CMOXTransferContext Start(Run& run, CMOXGetOptions& options, CMOXLocalFilePolicies& policies, bool get) {
    g_fReportCopyErrors = g_fReportRemoveErrors = true;
    run.multiple = run.progress && run.progress->Maximum() > 1;
    run.force = options.force;
    if (options.userName.IsEmpty()) options.userName = run.doc->Comms()->GetUserName();
    if (!options.cloaks) options.cloaks = &run.doc->GetCloakedRepoList();
    options.eolFormat = run.doc->GetEOLFormat();
    options.comparisonMethod = run.doc->GetUserOptions().GetFileComparison();
    options.bundleMaxMembers = CMOXGetCheckoutCommonDlg::kBundleMaxMembers;
    options.sameTextIsCurrent = true;
    // A changed copy of a file that left the repository is kept; only its
    // metadata line goes.
    options.keepChangedUnlisted = true;
    options.writable = CMOXGetCheckoutCommonDlg::EnginePolicy(policies, get);
    return Context(run, policies);
}

// The run's end: the activity log's blank line, Cancel's status, and the
// failures' texts as they came (else the result's own).
uint8_t Finish(Run& run, const CMOXResult& result, CZQString& errorText) {
    uint8_t status = result.status;
    if (run.doc) run.doc->AddActivityLogBlankLine();
    if (run.cancelled && status != 0) status = kCmdStatusCancelled;
    errorText = run.errorText;
    if (errorText.IsEmpty() && status != 0 && status != kCmdStatusCancelled) errorText = result.text;
    return status;
}

// The report of a refused check-out by status; empty when none is made.
CZQString CheckoutRefusal(uint8_t status, const CZQString& localPath, const CZQString& serverPath,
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

CZQString TrimLineEnd(CZQString text) {
    while (!text.IsEmpty() && (text.Right(1) == "\n" || text.Right(1) == "\r")) text = text.Left(static_cast<int>(text.GetLength()) - 1);
    return text;
}

}  // namespace

void CMOXGetCheckoutCommonDlg::SetPromptHook(CMOXPromptHook hook) { PromptHook() = std::move(hook); }

bool CMOXGetCheckoutCommonDlg::ReportCopyFailure(QWidget* parent, CMOXProgressDlg* progress, const char* format,
                                                 const CZQString& path, const CZQString& why, bool allowCancel,
                                                 bool several) {
    if (!g_fReportCopyErrors) return true;
    CZQString text = Filled(format, path);
    if (!why.IsEmpty()) {
        text += "\n";
        text += why;
    }
    std::vector<Button> buttons = {CVRMessageBox::MBOK};
    if (several) {
        buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll};
        if (allowCancel) buttons.push_back(CVRMessageBox::MBCancel);
    }
    const int answer = Warn(progress ? static_cast<QWidget*>(progress) : parent, text, buttons);
    if (answer == CVRMessageBox::MBSkipAll) g_fReportCopyErrors = false;
    return answer != CVRMessageBox::MBCancel;
}

bool CMOXProgressLabels::Shows(uint32_t entry, uint32_t entries, bool force, bool bundlePending) {
    if (entries <= kEveryEntryUpTo) return true;
    if (bundlePending && entry % 2 == 0) return true;
    const uint32_t every = force ? 2 : entries >= kHundredthFrom ? 100 : 10;
    return entry % every == 0;
}

CZQString CMOXGetCheckoutCommonDlg::CheckoutRefusalText(uint8_t status, const CZQString& path,
                                                        const CZQString& errorText) {
    return CheckoutRefusal(status, path, path, errorText, CMOXCheckoutReports());
}

int CMOXGetCheckoutCommonDlg::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                                  const CZQString& title) {
    return Ask(parent, text, buttons, {}, title);
}

int CMOXGetCheckoutCommonDlg::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                                  const std::vector<const char*>& captions, const CZQString& title) {
    return AskBox(parent, text, buttons, captions, title, 1, nullptr);
}

int CMOXGetCheckoutCommonDlg::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                                  int defaultIndex, QPixmap* windowIcon) {
    return AskBox(parent, text, buttons, {}, CZQString(kMOXProductName), defaultIndex, windowIcon);
}

int CMOXGetCheckoutCommonDlg::AskBox(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                                     const std::vector<const char*>& captions, const CZQString& title,
                                     int defaultIndex, QPixmap* windowIcon) {
    if (PromptHook()) return PromptHook()(text, buttons, title);
    Button b[CVRMessageBox::kSlots];
    for (int i = 0; i < CVRMessageBox::kSlots; ++i)
        b[i] = i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)] : CVRMessageBox::MBNone;
    CVRMessageBox box(text, parent, windowIcon, b[0], b[1], b[2], b[3], b[4], b[5], b[6], defaultIndex, title);
    for (size_t i = 0; i < buttons.size() && i < captions.size(); ++i)
        if (captions[i]) box.SetButtonText(buttons[i], CZQString(captions[i]));
    return box.exec();
}

namespace {

// The encoding of the file type in the options of the file's mainline; empty
// without them.
CZQString EncodingOf(CMOXClientDoc& doc, const CMOXTransferQuestion& file) {
    CZQString encoding;
    CMOXClientCacheManager* cache = doc.ClientCache();
    const std::shared_ptr<CMOXMainlineOptions> options =
        cache ? cache->GetMainlineOptions(MOXMainlineOf(file.serverPath), true, nullptr) : nullptr;
    if (options) options->GetEncodingForFileType(static_cast<int16_t>(file.fileType), encoding);
    return encoding;
}

// The local file's modification time to the nanosecond (0 when missing).
int64_t ModifiedNs(const CZQString& path) {
    struct stat st;
    if (::lstat(path.GetSafeStringPtr(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The Merge answer: the local file merged with the version being got. Only
// in a folder whose metadata file the run keeps; three-way on the version
// its line records, else two-way, whose saved result is then recorded as
// standing on the version (a get; a check-out records the file itself).
void MergeLocalFile(QWidget* parent, CMOXOverwriteTools& tools, const CZQString& localPath) {
    CMOXTransferQuestion& file = *tools.file;
    if (!tools.doc || !file.metadata) return;
    const CZQString encoding = EncodingOf(*tools.doc, file);
    if (!file.recordedVersion.IsEmpty()) {
        tools.doc->LaunchMerge(file.branch, file.branch, file.recordedVersion, file.version, file.serverPath,
                               file.serverPath, localPath, file.fileType, tools.autoMerge, encoding, parent, nullptr,
                               false);
        return;
    }
    CVRDateTime noted;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, noted, static_cast<enumMOXFileType>(file.fileType));
    const int64_t before = ModifiedNs(localPath);
    tools.doc->LaunchMerge(file.branch, file.version, file.serverPath, localPath, file.fileType, encoding, parent,
                           nullptr);
    if (ModifiedNs(localPath) == before) return;
    file.recordMerged = true;
    file.mergedTime = noted;
}

}  // namespace

void CMOXGetCheckoutCommonDlg::PromptOnFileOverwrite(QWidget* parent, const CZQString& localPath,
                                                     WritableFileOperation& policy, bool& skip, bool& replace,
                                                     CMOXProgressDlg* progress, bool checkedOut, bool modified,
                                                     bool removed, bool single, bool& cancelled,
                                                     CMOXOverwriteTools* tools, bool withCancel) {
    QWidget* boxParent = progress ? static_cast<QWidget*>(progress) : parent;
    auto cancel = [&] {
        cancelled = true;
        if (progress) progress->cancel();
        skip = true;
        replace = false;
    };
    if (IsFolder(localPath)) {
        Ask(boxParent, Filled(kMOXDirectoryExistsText, localPath), {CVRMessageBox::MBOK}, "Error retrieving file");
        cancel();
        return;
    }
    const char* format = checkedOut ? kMOXCheckedOutFilePrompt
                         : modified ? kMOXModifiedFilePrompt
                         : removed  ? kMOXRemovedModifiedFilePrompt
                                    : kMOXWritableFilePrompt;
    std::vector<Button> buttons;
    const bool deletion = removed && !checkedOut && !modified;
    if (deletion) {
        buttons = {CVRMessageBox::MBDelete, CVRMessageBox::MBDeleteAll, CVRMessageBox::MBSkip,
                   CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
    } else {
        buttons = {CVRMessageBox::MBReplace, CVRMessageBox::MBReplaceAll, CVRMessageBox::MBSkip,
                   CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        if (tools && tools->file)
            buttons.insert(buttons.end() - 1, {CVRMessageBox::MBDifferences, CVRMessageBox::MBMerge});
    }
    if (single) {
        std::vector<Button> own;
        for (Button b : buttons)
            if (b != CVRMessageBox::MBReplaceAll && b != CVRMessageBox::MBDeleteAll && b != CVRMessageBox::MBSkipAll)
                own.push_back(b);
        buttons.swap(own);
    }
    if (!withCancel) buttons.pop_back();
    int answer = Ask(boxParent, Filled(format, localPath), buttons);
    // Differences shows the version against the local file and asks again.
    while (answer == CVRMessageBox::MBDifferences && tools && tools->file && tools->doc) {
        const CMOXTransferQuestion& file = *tools->file;
        tools->doc->LaunchDiff(boxParent, file.branch, file.serverPath, file.version, localPath, file.fileType,
                               EncodingOf(*tools->doc, file));
        answer = Ask(boxParent, Filled(format, localPath), buttons);
    }
    switch (answer) {
        case CVRMessageBox::MBReplaceAll:
        case CVRMessageBox::MBDeleteAll:
            policy = kWritableFileReplace;
            // fall through
        case CVRMessageBox::MBReplace:
        case CVRMessageBox::MBDelete:
            replace = true;
            skip = false;
            return;
        case CVRMessageBox::MBSkipAll:
            policy = kWritableFileSkip;
            // fall through
        case CVRMessageBox::MBSkip:
            skip = true;
            replace = false;
            return;
        case CVRMessageBox::MBMerge:
            if (!tools || !tools->file) break;
            skip = true;
            replace = false;
            tools->merged = true;
            MergeLocalFile(boxParent, *tools, localPath);
            return;
        default:
            break;
    }
    cancel();
}

namespace {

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
    event->m_computer = doc.GetLocalHostName();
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

uint8_t CMOXGetCheckoutCommonDlg::HandleCheckoutOnSingleFile(QWidget* parent, CMOXClientDoc* doc,
                                                             CMOXProgressDlg* progress,
                                                             const CZQString& repositoryFilePath,
                                                             CMOXCheckoutOptions options,
                                                             CMOXLocalFilePolicies& policies, uint32_t changelistId,
                                                             CZQString* version, CZQString& errorText) {
    const int slash = repositoryFilePath.ReverseFind('/');
    if (slash <= 0 || !doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    options.repository = repositoryFilePath.Left(slash);
    const CZQString name =
        repositoryFilePath.Mid(slash + 1, static_cast<int>(repositoryFilePath.GetLength()) - slash - 1);
    CMOXCheckoutReports reports;
    std::vector<CMOXTransferEvent> checkedOut;
    std::vector<uint8_t> replies;
    uint8_t status =
        CheckoutFiles(parent, doc, progress, {name}, options, policies, reports, &replies, errorText, &checkedOut, true);
    // The server's refusal of the one file is the result.
    if (status != kCmdStatusOK && status != kCmdStatusCancelled)
        for (uint8_t reply : replies)
            if (reply != kCmdStatusOK) status = reply;
    if (checkedOut.empty()) return status;
    if (version) *version = checkedOut.front().version;
    if (status != kCmdStatusOK) return status;
    return AddCheckedOutFilesToChangelist(doc, options, checkedOut, changelistId, errorText);
}

uint8_t CMOXGetCheckoutCommonDlg::AddCheckedOutFilesToChangelist(CMOXClientDoc* doc,
                                                                 const CMOXCheckoutOptions& options,
                                                                 const std::vector<CMOXTransferEvent>& checkedOut,
                                                                 uint32_t changelistId, CZQString& errorText) {
    if (changelistId == 0xFFFFFFFFu || checkedOut.empty()) return kCmdStatusOK;
    if (!doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    CMOXChangelistEventList events;
    for (const CMOXTransferEvent& file : checkedOut) events.AddEvent(CheckInEventFromDefaults(*doc, options, file));
    const CMOXResult added = doc->Comms()->ResultOf(doc->Comms()->AddEventsToChangelist(changelistId, &events));
    if (!added.Ok()) errorText = added.text;
    return added.status;
}

uint8_t CMOXGetCheckoutCommonDlg::HandleGetOnSingleFile(QWidget* parent, CMOXClientDoc* doc,
                                                        CMOXProgressDlg* progress, const CZQString& branch,
                                                        const CZQString& repositoryFilePath,
                                                        const CZQString& version, const CZQString& localPath,
                                                        WritableFileOperation& policy, FileDate fileDate,
                                                        bool makeWritable, bool force,
                                                        bool locationIsWorkingDirectory, CZQString& errorText) {
    const int slash = repositoryFilePath.ReverseFind('/');
    const int localSlash = localPath.ReverseFind('/');
    if (slash <= 0 || localSlash < 0 || !doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    const CZQString name =
        repositoryFilePath.Mid(slash + 1, static_cast<int>(repositoryFilePath.GetLength()) - slash - 1);
    const CZQString folder = localSlash == 0 ? CZQString("/") : localPath.Left(localSlash);
    if (!(localPath.Mid(localSlash + 1, static_cast<int>(localPath.GetLength()) - localSlash - 1) == name))
        return kCmdStatusInvalidParameter;
    bool ask = false;
    if (CreateDir(doc, parent, folder, branch, repositoryFilePath.Left(slash), ask, true, nullptr) ==
        CMOXCreateDirAnswer::kCancel)
        return kCmdStatusErrorCreatingDirectory;
    CMOXGetOptions options;
    options.branch = branch;
    options.repository = repositoryFilePath.Left(slash);
    options.version = version;
    options.fileDate = fileDate;
    options.force = force;
    options.editable = makeWritable;
    if (!locationIsWorkingDirectory) options.localDirectory = folder;
    CMOXLocalFilePolicies policies;
    policies.writable = policies.checkedOut = policies.modified = policies.removedModified = policy;
    const uint8_t status = GetFiles(parent, doc, progress, {name}, options, policies, errorText, false, true);
    // The answer holds for this file only; the caller's policy stays.
    return status;
}

uint8_t CMOXGetCheckoutCommonDlg::CreateDirHistorical(CMOXClientDoc* doc, QWidget* parent,
                                                      const CZQString& directory) {
    if (directory.IsEmpty()) return kCmdStatusInvalidParameter;
    if (zq_isdir(directory, 'r')) return kCmdStatusOK;
    if (!(doc && doc->GetUserOptions().GetAlwaysCreateLocalDir()) &&
        Ask(parent, Filled(kMOXCreateFolderQuestion, directory), {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) !=
            CVRMessageBox::MBYes)
        return kCmdStatusCancelled;
    if (zq_mkdir(directory, true)) return kCmdStatusOK;
    Ask(parent, Filled(kMOXCreateFolderFailedText, directory), {CVRMessageBox::MBOK});
    return kCmdStatusErrorCreatingDirectory;
}

WritableFileOperation CMOXGetCheckoutCommonDlg::EnginePolicy(const CMOXLocalFilePolicies& policies, bool get) {
    if (policies.writable == policies.modified && policies.writable == policies.checkedOut &&
        (!get || policies.writable == policies.removedModified) && policies.writable != kWritableFilePrompt)
        return policies.writable;
    return kWritableFilePrompt;
}

uint8_t CMOXGetCheckoutCommonDlg::GetFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                           const std::vector<CZQString>& items, CMOXGetOptions options,
                                           CMOXLocalFilePolicies& policies, CZQString& errorText,
                                           bool autoMerge, bool singleFile, CMOXProgressLabels* labels,
                                           const std::vector<CZQString>* skipped) {
    if (!skipped || skipped->empty())
        return RunGet(parent, doc, progress, items, options, policies, errorText, autoMerge, singleFile, labels,
                      nullptr)
            .status;
    // Only a skipped folder is still missing: any other was made, or is
    // made now as the list pass would have.
    CMOXGetHooks folders;
    folders.askFolder = [skipped](const CZQString&, const CZQString& repository) {
        for (const CZQString& passed : *skipped)
            if (passed == repository) return CMOXFolderAnswer::kSkip;
        return CMOXFolderAnswer::kCreate;
    };
    return RunGet(parent, doc, progress, items, options, policies, errorText, autoMerge, singleFile, labels, &folders)
        .status;
}

CMOXResult CMOXGetCheckoutCommonDlg::GetIntoWorkingDirectories(QWidget* parent, CMOXClientDoc* doc,
                                                               CMOXProgressDlg* progress,
                                                               const std::vector<CZQString>& items,
                                                               CMOXGetOptions options, CMOXLocalFilePolicies& policies,
                                                               CZQString& errorText, bool autoMerge, bool& anyFile) {
    anyFile = false;
    if (!doc) return CMOXResult::Of(kCmdStatusInvalidParameter);
    bool ask = true, skipped = false;
    const bool silently = doc->GetUserOptions().GetAlwaysCreateLocalDir();
    CMOXGetHooks folders;
    folders.stepsBeyondListing = 1;
    folders.askFolder = [&](const CZQString& folder, const CZQString& repository) {
        const uint32_t answer = CreateDir(doc, parent, folder, options.branch, repository, ask, silently, g_ppixmapGet);
        if (answer == CMOXCreateDirAnswer::kCancel) return CMOXFolderAnswer::kCancel;
        if (answer != CMOXCreateDirAnswer::kSkip) return CMOXFolderAnswer::kCreate;
        skipped = true;
        return CMOXFolderAnswer::kSkip;
    };
    const CMOXResult result =
        RunGet(parent, doc, progress, items, options, policies, errorText, autoMerge, false, nullptr, &folders);
    anyFile = folders.anyFile;
    // A skipped (or cloaked) folder's answer is kept with the options.
    if (skipped) doc->SetSavedOptions(nullptr);
    return result;
}

CMOXResult CMOXGetCheckoutCommonDlg::RunGet(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                            const std::vector<CZQString>& items, CMOXGetOptions& options,
                                            CMOXLocalFilePolicies& policies, CZQString& errorText, bool autoMerge,
                                            bool singleFile, CMOXProgressLabels* labels, CMOXGetHooks* hooks) {
    errorText = CZQString();
    if (!doc || !doc->Comms()) return CMOXResult::Of(kCmdStatusInvalidParameter);
    Run run{parent, doc, progress, false, autoMerge, !singleFile, {}, {}, !singleFile, false, g_ppixmapGet};
    if (labels) run.labels = labels;
    CMOXTransferContext context = Start(run, options, policies, true);
    if (hooks) {
        context.askCreateFolder = hooks->askFolder;
        context.askFoldersFirst = hooks->foldersFirst;
        context.mayGetRepository = hooks->mayGet;
    }
    bool listed = false;        // the first listing's progress came
    bool otherFailure = false;  // a failure besides items not found
    context.notify = [&run, hooks, &listed, &otherFailure](const CMOXTransferEvent& event) {
        if (hooks && event.kind == CMOXTransferEvent::kFile) hooks->anyFile = true;
        if (hooks && event.kind == CMOXTransferEvent::kProgress && !listed && event.listedFiles > 0) {
            listed = true;
            if (hooks->listingDecides) {
                if (run.labels->entries == 0) run.labels->entries = static_cast<uint32_t>(event.listedFiles + 1);
                if (run.progress) run.progress->SetSingleFileMode(event.listedFiles == 1);
            }
        }
        // The bar counts the listed files, one step each, once they are known.
        if (hooks && hooks->stepsBeyondListing > 0 && event.kind == CMOXTransferEvent::kProgress && run.progress &&
            event.listedFiles + hooks->stepsBeyondListing > static_cast<uint64_t>(run.progress->Maximum()))
            run.progress->SetRange(0, static_cast<int>(event.listedFiles + hooks->stepsBeyondListing));
        switch (event.kind) {
            case CMOXTransferEvent::kNotFound:
                if (hooks && hooks->notFound && !run.cancelled && !hooks->notFound(event.path, event.text))
                    run.Cancel();
                break;
            case CMOXTransferEvent::kRepository:
                run.serverFolder = event.path;
                ++run.labels->counted;
                break;
            case CMOXTransferEvent::kProgress:
                // Progress comes through the listings too; only a placed file
                // ends the wait, and it is logged as retrieved only now, in
                // place (a refused or failed download never is).
                if (event.files != run.placed) {
                    run.bundlePending = false;
                    if (!event.path.IsEmpty()) run.Log("Retrieved file ", event.path);
                }
                run.placed = event.files;
                break;
            case CMOXTransferEvent::kFile:
                run.Step(run.ServerPath(event.path));
                // A fetched file waits in the bundle until it is placed.
                if (event.outcome == CMOXTransferEvent::kFetched) run.bundlePending = true;
                if (event.outcome == CMOXTransferEvent::kDeleted)
                    run.Log("Deleted file from local directory: ", event.path);
                if (event.outcome == CMOXTransferEvent::kUnableToDelete) run.DeleteFailed(event);
                break;
            case CMOXTransferEvent::kLocalRename:
                run.LogLocalRename(event);
                break;
            case CMOXTransferEvent::kError:
                otherFailure = true;
                if (!event.path.IsEmpty()) run.CopyFailed(kMOXGetCopyFailedText, event.path, event.text);
                else run.AddError(event.text);
                break;
            case CMOXTransferEvent::kServerError:
                otherFailure = true;
                run.bundlePending = false;
                run.AddError(TrimLineEnd(event.text));
                break;
            default:
                break;
        }
    };
    // Behind a progress dialog the get runs off the interface thread, so that
    // Stop answers at once even while the server stalls.
    CMOXBackgroundTransfer background(*doc->Comms(), progress);
    CMOXGetRun get(progress ? background.Wrap(context) : context);
    CMOXResult result = progress ? background.Run([&] {
        return get.Run(*doc->Comms(), items, options, background.Progress());
    })
                                 : get.Run(*doc->Comms(), items, options, progress);
    if (background.WasStopped()) run.cancelled = true;
    // Items not found were the front end's to answer: they alone fail nothing.
    if (hooks && hooks->notFound && get.ItemNotFound() && !otherFailure &&
        result.status == kCmdStatusErrorCopyingFiles)
        result = CMOXResult();
    result.status = Finish(run, result, errorText);
    return result;
}

uint8_t CMOXGetCheckoutCommonDlg::CheckoutFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                                const std::vector<CZQString>& items, CMOXCheckoutOptions options,
                                                CMOXLocalFilePolicies& policies, CMOXCheckoutReports& reports,
                                                std::vector<uint8_t>* statuses, CZQString& errorText,
                                                std::vector<CMOXTransferEvent>* checkedOut, bool singleFile,
                                                const CMOXCheckoutHooks* hooks) {
    errorText = CZQString();
    if (!doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    Run run{parent, doc, progress, false, false, true, {}, {}, !singleFile, false, g_ppixmapCheckOut};
    CMOXTransferContext context = Start(run, options, policies, false);
    // A failure before the listing is in (the listing itself) is the
    // caller's to show: no file's report for it.
    bool listingIn = !(hooks && hooks->listingReady);
    if (hooks) {
        context.askCreateFolder = hooks->askFolder;
        options.passOverOwnCheckouts = hooks->passOverOwnCheckouts;
        // The front end may set the progress range once the listing is in:
        // the questions then go by it.
        if (hooks->listingReady)
            options.listingReady = [&run, &listingIn, hooks](const CMOXFileList& listing) {
                listingIn = true;
                const bool ready = hooks->listingReady(listing);
                run.multiple = run.progress && run.progress->Maximum() > 1;
                return ready;
            };
    }
    // The activity line of the file checked out last, written unless its
    // local copy is kept: "Retrieved and checked out file " when the reply
    // brought the contents, else "Checked out file ".
    const char* line = nullptr;
    CZQString linePath;
    auto writeLine = [&] {
        if (line) run.Log(line, linePath);
        line = nullptr;
    };
    context.notify = [&](const CMOXTransferEvent& event) {
        switch (event.kind) {
            case CMOXTransferEvent::kFile:
                if (event.outcome == CMOXTransferEvent::kKept && event.path == linePath) line = nullptr;
                writeLine();
                if (event.outcome == CMOXTransferEvent::kFetched) {
                    run.Step(event.path);
                    run.lastFile = event.path;
                }
                break;
            case CMOXTransferEvent::kCheckedOut: {
                writeLine();
                if (statuses) statuses->push_back(kCmdStatusOK);
                if (checkedOut) checkedOut->push_back(event);
                const bool contents = event.outcome == CMOXTransferEvent::kFetched;
                // Without contents a writable local copy is kept as it is.
                if (contents || !IsWritableFile(event.path)) {
                    line = contents ? "Retrieved and checked out file " : "Checked out file ";
                    linePath = event.path;
                }
                break;
            }
            case CMOXTransferEvent::kHeldCheckout:
                // Checked out here already: nothing was sent, nothing logged.
                writeLine();
                if (statuses) statuses->push_back(kCmdStatusOK);
                if (checkedOut) checkedOut->push_back(event);
                break;
            case CMOXTransferEvent::kLocalRename:
                writeLine();
                run.LogLocalRename(event);
                break;
            case CMOXTransferEvent::kError:
                if (event.path == linePath) line = nullptr;
                writeLine();
                if (!event.path.IsEmpty()) run.CopyFailed(kMOXCheckoutCopyFailedText, event.path, event.text);
                else run.AddError(event.text);
                break;
            case CMOXTransferEvent::kServerError: {
                writeLine();
                if (!listingIn) {
                    run.AddError(TrimLineEnd(event.text));
                    break;
                }
                if (statuses) statuses->push_back(event.status);
                const CZQString why = TrimLineEnd(event.text);
                run.AddError(why);
                // A refused check-out names its file; other refusals concern
                // the last file reported.
                const CZQString refused = event.file.IsEmpty() ? run.lastFile : event.file;
                CZQString serverPath = event.path;
                if (!refused.IsEmpty()) {
                    const int slash = refused.ReverseFind('/');
                    serverPath += "/";
                    serverPath += refused.Mid(slash + 1, static_cast<int>(refused.GetLength()) - slash - 1);
                }
                const CZQString text = CheckoutRefusal(event.status, refused, serverPath, why, reports);
                if (text.IsEmpty() || !run.reportFailures || policies.writable == kWritableFileSkip ||
                    run.cancelled)
                    break;
                std::vector<Button> buttons = {CVRMessageBox::MBOK};
                // 214 alone in its bundle offers OK.
                if (run.Multiple() && !(event.status == kCmdStatusAlreadyInPendingChangelist && event.members == 1))
                    buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll};
                if (run.Multiple()) buttons.push_back(CVRMessageBox::MBCancel);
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
    if (!singleFile) options.cancelledBundle = [&undo](const std::vector<CMOXTransferEvent>& files) { undo = files; };
    CMOXCheckoutRun checkout(context);
    CMOXResult result = checkout.Run(*doc->Comms(), items, options, progress);
    if (hooks) hooks->started = checkout.Started();
    writeLine();
    if (!undo.empty()) {
        UndoCheckouts(parent, doc, undo, options.listedMainlineId);
        result = CMOXResult::Of(kCmdStatusCancelled);
    }
    return Finish(run, result, errorText);
}

void CMOXGetCheckoutCommonDlg::UndoCheckouts(QWidget* parent, CMOXClientDoc* doc,
                                             const std::vector<CMOXTransferEvent>& checkedOut,
                                             const CZQString& mainlineId) {
    CMOXFileList list;
    CZQStringList branches;
    const CZQString& user = doc->Comms()->GetUserName();
    for (const CMOXTransferEvent& file : checkedOut) {
        auto* item = new CMOXFileListObj();
        const int slash = file.text.ReverseFind('/');
        item->m_repositoryPath = slash < 0 ? CZQString() : file.text.Left(slash);
        item->m_name = file.text.Mid(slash + 1, static_cast<int>(file.text.GetLength()) - slash - 1);
        item->m_flags = CMOXFileListObj::kFlagCheckedOut;
        const int local = file.path.ReverseFind('/');
        item->m_checkoutLocation = local < 0 ? CZQString() : file.path.Left(local);
        item->m_checkedOutBy = user;
        list.AddMOXFileListObjToList(item, false, false);
        branches.AddStringToList(file.branch);
    }
    CMOXCachedClientHiddenFile* cache = nullptr;
    CMOXUndoCheckoutDlg::ProcessUndoCheckout(parent, doc, branches, &list, cache, mainlineId, kFileOverwriteLeave,
                                             false, false, true, nullptr, nullptr, true, nullptr, nullptr, false);
    delete cache;
}
