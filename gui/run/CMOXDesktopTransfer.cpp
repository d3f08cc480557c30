/*
 * Supplies the desktop's side of a transfer: the run's options, the answers to its questions about
 * local files, and the making of missing folders. StartRun completes the options and returns a
 * context of callbacks; during the run these settle a question by the matching policy or, when
 * that is to prompt, through PromptOnFileOverwrite. Answers flow back through references: an "All"
 * answer changes the policy for later files, and Cancel marks both the run and its progress
 * dialog. FinishRun then turns the raw result into the one the caller sees. The folder functions
 * work apart from this and report through return codes.
 */
#include "gui/run/CMOXDesktopTransfer.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/MOXDesktopTransferRun.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

// These flags are global and outlast a run. "Skip All" in ReportCopyFailure clears the copy flag,
// and StartRun sets the copy and remove flags again, but not the rename and cleanup flags.
bool g_fReportCopyErrors = true;
bool g_fReportRenameErrors = true;
bool g_fReportCleanupErrors = true;
bool g_fReportRemoveErrors = true;

// Each of these texts holds exactly one %s, because Filled passes a single value, the path.
const char* const kMOXWritableFilePrompt =
    "The following file is writable: \n%s \nDo you want to replace it with the file from the repository?";
// A file of the user's own (its folder's metadata does not record it) that
// is read-only, or a link: asked about all the same, and not called writable.
const char* const kMOXUnrecordedFilePrompt =
    "The following file is not recorded in its folder's metadata (a file of your own): \n%s \nDo you want to "
    "replace it with the file from the repository?";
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

namespace moxrun {

CZQString Filled(const char* format, const CZQString& value) {
    return CZQString::fromUTF8(ZQFillPlaceholders(format, {value.GetSafeStringPtr()}).c_str());
}

// lstat does not follow links, so a link is never writable here, whatever it leads to, and neither
// is a missing file. Only the owner's write bit counts: mode 0644 gives true, 0444 and 0464 give
// false.
bool IsWritableFile(const CZQString& path) {
    struct stat st;
    return ::lstat(path.GetSafeStringPtr(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0200);
}

// A local path that is a symbolic link: its differences and merge would
// read and write wherever it leads.
static bool IsLink(const CZQString& path) {
    struct stat st;
    return ::lstat(path.GetSafeStringPtr(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Takes off every CR and LF at the end, in any mix: "a\r\n\n" becomes "a". Spaces and line breaks
// inside the text stay.
CZQString TrimLineEnd(CZQString text) {
    while (!text.IsEmpty() && (text.Right(1) == "\n" || text.Right(1) == "\r")) text = text.Left(static_cast<int>(text.GetLength()) - 1);
    return text;
}

namespace {

// The question's policy and kind for one of the engine's questions (a
// deletion; replace questions come with the file, below).
bool Decide(TransferRun& run, CMOXLocalFilePolicies& policies, CMOXTransferAsk question, const CZQString& path) {
    // The policy is held by pointer, so that an "All" answer below changes the caller's policies
    // and not a copy.
    WritableFileOperation* policy = &policies.writable;
    if (question == CMOXTransferAsk::kReplaceModified) policy = &policies.modified;
    if (question == CMOXTransferAsk::kDeleteModified) policy = &policies.removedModified;
    // Refused before the policy is looked at, so even a standing Replace does not overwrite in
    // this case.
    if (question == CMOXTransferAsk::kOverwriteSinceMerge) return false;
    if (*policy == kWritableFileReplace) return true;
    // Cancelled is read just before a box would open, so that no further question appears once the
    // run is cancelled.
    if (*policy == kWritableFileSkip || run.Cancelled()) return false;
    bool skip = false, replace = false;
    CMOXDesktopTransfer::PromptOnFileOverwrite(run.parent, path, *policy, skip, replace, run.progress, false,
                                                    question == CMOXTransferAsk::kReplaceModified,
                                                    question == CMOXTransferAsk::kDeleteModified, !run.Multiple(),
                                                    run.cancelled);
    return replace && !skip;
}

// The callbacks hold references to run and policies, so both must outlive the context. In return,
// a policy changed by one answer is seen by the very next question.
CMOXTransferContext Context(TransferRun& run, CMOXLocalFilePolicies& policies) {
    CMOXTransferContext context;
    context.ask = [&run, &policies](CMOXTransferAsk question, const CZQString& path) {
        return Decide(run, policies, question, path);
    };
    context.askAbout = [&run, &policies](CMOXTransferQuestion& file) {
        const bool modified = file.kind == CMOXTransferAsk::kReplaceModified;
        // Checked out goes before modified: with checkedOut at Skip and modified at Prompt, a file
        // that is both is skipped without a question.
        WritableFileOperation& policy =
            file.checkedOut ? policies.checkedOut : modified ? policies.modified : policies.writable;
        if (policy == kWritableFileReplace) return true;
        if (policy == kWritableFileSkip || run.Cancelled()) return false;
        bool skip = false, replace = false;
        CMOXOverwriteTools tools;
        tools.doc = run.doc;
        // A Merge answer writes recordMerged and mergedTime through this pointer into the engine's
        // own question; tools itself lasts only for this call.
        tools.file = &file;
        tools.autoMerge = run.autoMerge;
        // A single file's own question knows no checked-out text and offers
        // Cancel only over a progress dialog. A single check-out asks about
        // a writable copy with the writable text; its read-only edited copy
        // is asked about too, with the modified text, so that the edit is
        // not lost unasked.
        const bool singleFile = run.SingleFile();
        const bool checkout = !file.received.IsEmpty();
        // Only the wording changes here; the policy chosen above stays the modified one. For a
        // modified file in a single check-out, mode 0644 makes this false and gives the writable
        // text, while mode 0444 leaves it true.
        const bool modifiedText = modified && !(singleFile && checkout && IsWritableFile(file.localPath));
        CMOXDesktopTransfer::PromptOnFileOverwrite(run.parent, file.localPath, policy, skip, replace,
                                                        run.progress, file.checkedOut && !singleFile, modifiedText,
                                                        false, !run.Multiple(), run.cancelled,
                                                        run.withTools && !IsLink(file.localPath) ? &tools : nullptr,
                                                        !singleFile || run.progress);
        // Merge sets skip, so the answer is then no and the merged local file is not replaced.
        return replace && !skip;
    };
    context.cancelled = [&run] { return run.Cancelled(); };
    context.askLocal = [&run](CMOXLocalQuestion& question) { return run.AnswerLocal(question); };
    return context;
}

}  // namespace

// Must run before the transfer, as it both completes the options and builds the context that
// answers for them. The returned context refers to run and policies, and the options may point
// into the document, so all three have to stay alive until the run is over.
CMOXTransferContext StartRun(TransferRun& run, CMOXGetOptions& options, CMOXLocalFilePolicies& policies, bool get) {
    // A "Skip All" given in an earlier run ends here, so the failures of this run are reported
    // again.
    g_fReportCopyErrors = g_fReportRemoveErrors = true;
    // No progress dialog, or one whose maximum is 1, counts as a single step. The maximum is read
    // now, before the run can change it.
    run.multiple = run.progress && run.progress->Maximum() > 1;
    // A user name or cloak list that the caller has already set is kept; the other options below
    // are overwritten.
    if (options.userName.IsEmpty()) options.userName = run.doc->Comms()->GetUserName();
    // A got file the user has checked out here keeps its read-only state;
    // "here" is the computer the server records this client's check-outs
    // under.
    options.keepCheckedOutState = true;
    const CZQString& described = run.doc->Comms()->GetClientDescription();
    // The host name stands in only when the connection has no client description.
    options.checkoutComputer = described.IsEmpty() ? run.doc->GetLocalHostName() : described;
    if (!options.cloaks) options.cloaks = &run.doc->GetCloakedRepoList();
    options.eolFormat = run.doc->GetEOLFormat();
    options.comparisonMethod = run.doc->GetUserOptions().GetFileComparison();
    // The user's proxy choice, as for every download of the connection.
    run.doc->Comms()->GetProxyChoice(options.useProxy, options.proxyName);
    options.bundleMaxMembers = CMOXDesktopTransfer::kBundleMaxMembers;
    options.sameTextIsCurrent = true;
    // A changed copy of a file that left the repository is kept; only its
    // metadata line goes.
    options.keepChangedUnlisted = true;
    // A refused file ends its bundle: the files after it are not got.
    options.stopBundleAtRefusal = true;
    // Worked out once from the policies as they stand now. An "All" answer later in the run does
    // not reach this option; it works through the callbacks, which read the policies afresh.
    options.writable = CMOXDesktopTransfer::EnginePolicy(policies, get);
    return Context(run, policies);
}

CMOXResult FinishRun(TransferRun& run, const CMOXResult& result) {
    CMOXResult out = result;
    if (run.doc) run.doc->AddActivityLogBlankLine();
    // Only a run that failed becomes cancelled: when Cancel is pressed after the last file and the
    // status is 0, it stays 0.
    if (run.cancelled && out.status != 0) out.status = kCmdStatusCancelled;
    out.text = run.errorText;
    // The texts gathered during the run win. The result's own text fills in only for a real
    // failure, so a cancelled run without gathered texts ends with an empty text.
    if (out.text.IsEmpty() && out.status != 0 && out.status != kCmdStatusCancelled) out.text = result.text;
    return out;
}

}  // namespace moxrun

using moxrun::Button;
using moxrun::Filled;

namespace {

// stat follows links, unlike the lstat checks above, so a link that leads to a folder counts as a
// folder.
bool IsFolder(const CZQString& path) {
    struct stat st;
    return ::stat(path.GetSafeStringPtr(), &st) == 0 && S_ISDIR(st.st_mode);
}


// A local folder the engine may create: absolute, without "." or ".."
// segments or control characters.
bool IsPlainAbsoluteFolder(const CZQString& path) {
    // Goes through the path segment by segment, so only a whole segment of dots is refused:
    // "/a/../b" fails at its second segment, while "/a/..b" passes. Empty segments, as in "/a//b"
    // or after a trailing slash, pass too. An empty or relative path fails at once.
    const std::string text = path.GetSafeStringPtr();
    if (text.empty() || text[0] != '/') return false;
    size_t start = 1;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string segment = text.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    // The bytes must be unsigned: the UTF-8 form of é is C3 A9, which as signed characters would
    // be negative and so fail the test for control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

CMOXCreateDirHook& CreateDirHook() {
    static CMOXCreateDirHook hook;
    return hook;
}

// The hook replaces the whole dialog, and its value is returned unchecked; CreateDir treats a
// value it does not know as Cancel.
uint32_t AskCreateDir(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory) {
    if (CreateDirHook()) return CreateDirHook()(directory);
    CMOXCreateDirectoryDlg dialog(doc, parent);
    dialog.SetEditText(&directory);
    // The selected choice counts only when the dialog was accepted; closing it in another way is
    // Cancel, whichever choice was marked.
    if (dialog.exec() != 1) return CMOXCreateDirAnswer::kCancel;
    return dialog.GetSelectedRadio();
}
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
    // Whole seconds would miss a save made within the same second. The product fits: 1,700,000,000
    // seconds give 1.7e18, below the 64-bit limit of about 9.2e18.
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
    // With a recorded version there is a common base: the recorded version and the one being got
    // are both taken from the same branch and server path. This way returns without setting
    // recordMerged.
    if (!file.recordedVersion.IsEmpty()) {
        tools.doc->LaunchMerge(file.branch, file.branch, file.recordedVersion, file.version, file.serverPath,
                               file.serverPath, localPath, file.fileType, tools.autoMerge, encoding, parent, nullptr,
                               false);
        return;
    }
    CVRDateTime noted;
    // Both times are taken before the merge, because afterwards the file carries the time of the
    // saved result.
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, noted, static_cast<enumMOXFileType>(file.fileType));
    const int64_t before = ModifiedNs(localPath);
    tools.doc->LaunchMerge(file.branch, file.version, file.serverPath, localPath, file.fileType, encoding, parent,
                           nullptr);
    // An unchanged time means that nothing was saved, and the question is then left as it was.
    // This relies on LaunchMerge returning only after the user has finished.
    if (ModifiedNs(localPath) == before) return;
    // mergedTime is the time from before the merge, not that of the merged file.
    file.recordMerged = true;
    file.mergedTime = noted;
}

}  // namespace

// Returns whether to go on: false only for a Cancel answer, and true without a box once the
// reports are silenced. Warn turns a closed box into Cancel, so false can come back even when
// allowCancel is false.
bool CMOXDesktopTransfer::ReportCopyFailure(QWidget* parent, CMOXProgressDlg* progress, const char* format,
                                                 const CZQString& path, const CZQString& why, bool allowCancel,
                                                 bool several) {
    if (!g_fReportCopyErrors) return true;
    CZQString text = Filled(format, path);
    if (!why.IsEmpty()) {
        text += "\n";
        text += why;
    }
    std::vector<Button> buttons = {CVRMessageBox::MBOK};
    // "Skip All" makes sense only with more files to follow; a single failure just gets OK.
    if (several) {
        buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll};
        if (allowCancel) buttons.push_back(CVRMessageBox::MBCancel);
    }
    const int answer = CMOXDesktopPrompt::Warn(progress ? static_cast<QWidget*>(progress) : parent, text, buttons);
    if (answer == CVRMessageBox::MBSkipAll) g_fReportCopyErrors = false;
    return answer != CVRMessageBox::MBCancel;
}

// Thins out the labels of long lists. In a list longer than kEveryEntryUpTo but shorter than
// kHundredthFrom, entry 30 shows (30 % 10 is 0) and 31 does not; 32 shows only with force or while
// a bundle is pending. Entry 0 shows in each case.
bool CMOXProgressLabels::Shows(uint32_t entry, uint32_t entries, bool force, bool bundlePending) {
    if (entries <= kEveryEntryUpTo) return true;
    if (bundlePending && entry % 2 == 0) return true;
    const uint32_t every = force ? 2 : entries >= kHundredthFrom ? 100 : 10;
    return entry % every == 0;
}

// On return exactly one of skip and replace is true, whatever they held before. The policy changes
// only on an "All" answer, and cancelled is only ever set, never cleared.
void CMOXDesktopTransfer::PromptOnFileOverwrite(QWidget* parent, const CZQString& localPath,
                                                     WritableFileOperation& policy, bool& skip, bool& replace,
                                                     CMOXProgressDlg* progress, bool checkedOut, bool modified,
                                                     bool removed, bool single, bool& cancelled,
                                                     CMOXOverwriteTools* tools, bool withCancel) {
    QWidget* boxParent = progress ? static_cast<QWidget*>(progress) : parent;
    // Marks the run and the dialog alike, so that code watching either one stops, and skips the
    // file in hand so that it is left as it is.
    auto cancel = [&] {
        cancelled = true;
        if (progress) progress->cancel();
        skip = true;
        replace = false;
    };
    // No answer could put a file where a folder stands, so the user is only told and the run ends
    // as cancelled.
    if (IsFolder(localPath)) {
        CMOXDesktopPrompt::Ask(boxParent, Filled(kMOXDirectoryExistsText, localPath), {CVRMessageBox::MBOK}, "Error retrieving file");
        cancel();
        return;
    }
    // The first flag that holds decides the text. The disk is looked at only when none does, to
    // tell a writable file from a read-only one or a link.
    const char* format = checkedOut ? kMOXCheckedOutFilePrompt
                         : modified ? kMOXModifiedFilePrompt
                         : removed  ? kMOXRemovedModifiedFilePrompt
                         : moxrun::IsWritableFile(localPath) ? kMOXWritableFilePrompt
                                                             : kMOXUnrecordedFilePrompt;
    std::vector<Button> buttons;
    // Keeps to the order of the texts above, so that Delete buttons never appear under a question
    // about replacing.
    const bool deletion = removed && !checkedOut && !modified;
    if (deletion) {
        buttons = {CVRMessageBox::MBDelete, CVRMessageBox::MBDeleteAll, CVRMessageBox::MBSkip,
                   CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
    } else {
        buttons = {CVRMessageBox::MBReplace, CVRMessageBox::MBReplaceAll, CVRMessageBox::MBSkip,
                   CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        // These go in just before Cancel, which has to stay last because it is removed by position
        // below. The full row is then seven buttons, as many as AskBox passes to its box.
        if (tools && tools->file)
            buttons.insert(buttons.end() - 1, {CVRMessageBox::MBDifferences, CVRMessageBox::MBMerge});
    }
    // With one file there is nothing for an "All" answer to stand for, and dropping it also keeps
    // the policy unchanged.
    if (single) {
        std::vector<Button> own;
        for (Button b : buttons)
            if (b != CVRMessageBox::MBReplaceAll && b != CVRMessageBox::MBDeleteAll && b != CVRMessageBox::MBSkipAll)
                own.push_back(b);
        buttons.swap(own);
    }
    if (!withCancel) buttons.pop_back();
    int answer = CMOXDesktopPrompt::Ask(boxParent, Filled(format, localPath), buttons);
    // Differences shows the version against the local file and asks again.
    while (answer == CVRMessageBox::MBDifferences && tools && tools->file && tools->doc) {
        const CMOXTransferQuestion& file = *tools->file;
        tools->doc->LaunchDiff(boxParent, file.branch, file.serverPath, file.version, localPath, file.fileType,
                               EncodingOf(*tools->doc, file));
        answer = CMOXDesktopPrompt::Ask(boxParent, Filled(format, localPath), buttons);
    }
    switch (answer) {
        case CVRMessageBox::MBReplaceAll:
        case CVRMessageBox::MBDeleteAll:
            // The "All" answers differ from the plain ones only in this line; they then share the
            // plain answer's case.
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
            // Set before the merge starts, so the file counts as skipped whether or not the user
            // saves a result.
            skip = true;
            replace = false;
            tools->merged = true;
            MergeLocalFile(boxParent, *tools, localPath);
            return;
        // Cancel, a closed box and an answer not known here all end in cancel() below.
        default:
            break;
    }
    cancel();
}

// Asks with a plain Yes/No box and gives a command status: an empty name is an invalid parameter,
// an existing folder is OK without a question, and any answer but Yes is a cancel. A failure to
// create has already been shown to the user when its status comes back.
uint8_t CMOXDesktopTransfer::CreateDirHistorical(CMOXClientDoc* doc, QWidget* parent,
                                                      const CZQString& directory) {
    if (directory.IsEmpty()) return kCmdStatusInvalidParameter;
    if (zq_isdir(directory, 'r')) return kCmdStatusOK;
    // Without a document the user option cannot be read, so the question is put.
    if (!(doc && doc->GetUserOptions().GetAlwaysCreateLocalDir()) &&
        CMOXDesktopPrompt::Ask(parent, Filled(kMOXCreateFolderQuestion, directory), {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) !=
            CVRMessageBox::MBYes)
        return kCmdStatusCancelled;
    if (zq_mkdir(directory, true)) return kCmdStatusOK;
    CMOXDesktopPrompt::Ask(parent, Filled(kMOXCreateFolderFailedText, directory), {CVRMessageBox::MBOK}, 1,
                           g_ppixmapGet);
    return kCmdStatusErrorCreatingDirectory;
}

// Gives one policy for the whole run only if all that apply agree and none is to prompt; otherwise
// Prompt leaves each file to the callbacks. With writable, modified and checkedOut at Replace and
// removedModified at Skip, a check-out gets Replace but a get gets Prompt, since only a get counts
// removedModified.
WritableFileOperation CMOXDesktopTransfer::EnginePolicy(const CMOXLocalFilePolicies& policies, bool get) {
    if (policies.writable == policies.modified && policies.writable == policies.checkedOut &&
        (!get || policies.writable == policies.removedModified) && policies.writable != kWritableFilePrompt)
        return policies.writable;
    return kWritableFilePrompt;
}

void CMOXDesktopTransfer::SetCreateDirHook(CMOXCreateDirHook hook) { CreateDirHook() = std::move(hook); }

// Goes from the repository to its mainline, from there to the branch by name, and from the
// branch's record id to the folder. A failure at any step gives an empty string, so the caller
// cannot tell an unknown branch from a folder that is not mapped.
CZQString CMOXDesktopTransfer::MappedWorkingFolder(CMOXClientDoc& doc, const CZQString& repository,
                                                   const CZQString& branch) {
    CMOXClientCacheManager* cache = doc.ClientCache();
    // The tree is null without a cache, so the check below covers the later use of cache as well.
    const CMOXBranchStructure* tree = cache ? cache->BranchStructure() : nullptr;
    if (!tree) return CZQString();
    CZQString mainline;
    GetRootFromRepoPath(repository, mainline);
    // The branch found belongs to this function, and the pointer frees it on every return.
    std::unique_ptr<CMOXBranch> found(tree->FindBranchByName(branch, mainline));
    if (!found) return CZQString();
    CZQString folder;
    const bool caseSensitive = (found->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
    if (!cache->GetLocalWorkingDirectory(repository, caseSensitive, found->GetDBRecordID(), folder))
        return CZQString();
    return folder;
}

// Returns kCreate without a question for an empty or existing folder. The caller passes the same
// ask for all folders of a run, as it carries "Create All" from one to the next.
uint32_t CMOXDesktopTransfer::CreateDir(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory,
                                             const CZQString& branch, const CZQString& repository, bool& ask,
                                             bool createSilently, const QPixmap* icon) {
    if (directory.IsEmpty() || zq_isdir(directory, 'r')) return CMOXCreateDirAnswer::kCreate;
    uint32_t answer = CMOXCreateDirAnswer::kCreate;
    if (!createSilently && ask) {
        answer = AskCreateDir(doc, parent, directory);
        // Cloaking is done here and reported as a plain kSkip, so callers need not know this
        // answer.
        if (answer == CMOXCreateDirAnswer::kSkipAndCloak) {
            if (doc) doc->AddCloakedRepo(branch, repository);
            return CMOXCreateDirAnswer::kSkip;
        }
        if (answer == CMOXCreateDirAnswer::kSkip) return answer;
        if (answer != CMOXCreateDirAnswer::kCreate && answer != CMOXCreateDirAnswer::kCreateAll) {
            // ask ends up false after Cancel as well as after "Create All", so only the return
            // value tells them apart. A caller has to stop at kCancel, or the next missing folder
            // would be made without a question.
            ask = false;
            return CMOXCreateDirAnswer::kCancel;
        }
        if (answer == CMOXCreateDirAnswer::kCreateAll) ask = false;
    }
    // The path check comes first, so a relative path or one with ".." never reaches zq_mkdir and
    // ends in the same message as a failed creation. On success the answer is passed on, so
    // kCreateAll reaches the caller.
    if (IsPlainAbsoluteFolder(directory) && zq_mkdir(directory, true)) return answer;
    CMOXDesktopPrompt::Ask(parent, Filled(kMOXCreateFolderFailedText, directory), {CVRMessageBox::MBOK}, 1,
                           const_cast<QPixmap*>(icon));
    return CMOXCreateDirAnswer::kCancel;
}
