/*
 * Undoes the check-outs of a list of files on the server, asking the user about each doubtful file
 * before its request goes out. MOXDesktopUndoCheckout fills an UndoRun with the choices of the run
 * and gives the transfer engine callbacks on it: the engine pulls files through NextFile, reports
 * server answers through bundleAnswered and local failures through notify. Files are handled by
 * their place in the list, counted from 1, and that place ties a request to its answer and its
 * slot in the results. Answers meant for all files stay in UndoRun, and some go back to the
 * caller. MOXDesktopUndoCheckouts builds such a list from the events of a transfer and runs the
 * same undo with the local copies left alone.
 */
#include "gui/run/CMOXDesktopUndoCheckout.h"

#include <QCoreApplication>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "foundation/text/ZQWholeCharacters.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

// TakeItem fills the placeholders by position: server path, recorded check-out folder, recorded
// computer, current working folder, this computer. A change of order in the text needs the same
// change there.
const char* const kMOXUndoOtherComputerAndFolderQuestion =
    "The file was checked out from a different location on a different computer.\n\nFile:                        "
    "       %s\nChecked out from:        %s on %s\nUndo Checkout from:    %s on %s\n\nDo you want to continue?";
const char* const kMOXUndoOtherComputerQuestion =
    "The file was checked out from a different computer.\n\nFile:                               %s\nChecked out "
    "from:        %s on %s\nUndo Checkout from:    %s on %s\n\nDo you want to continue?";
const char* const kMOXUndoOtherFolderQuestion =
    "The file was checked out from a different location.\n\nFile:                              %s\nChecked out "
    "from:       %s\nUndo Checkout from:   %s\n\nDo you want to continue?";
// Asked instead of the folder question when the item's working folder is present but empty, so
// there is no second folder to show; the placeholders are the server path and the recorded
// check-out folder.
const char* const kMOXUndoNoWorkingDirectoryQuestion =
    "The file %s is checked out to %s.\nYou are trying to undo the check out from a repository without a working "
    "directory set.\n\nDo you want to continue?";
const char* const kMOXUndoLocalChangesQuestion =
    "The following file has been changed locally: \n%s \nAre you sure you want to undo the check out and lose any "
    "changes?";
const char* const kMOXUndoErrorPrefix = "Error with undo check out: ";

namespace {

using Button = CVRMessageBox::ButtonId;

std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

// The questions are formatted into this many bytes (the last for the end of
// the text), whole characters kept: a long path is cut, never a character.
constexpr size_t kPlaceQuestionBytes = 4024;
constexpr size_t kChangedQuestionBytes = 1024;

// One byte of the limit is held back for the end of the text: with 1024 bytes the filled question
// keeps at most 1023.
CZQString Fill(const char* format, std::initializer_list<std::string> values, size_t bytes = kPlaceQuestionBytes) {
    return CZQString::fromUTF8(ZQWholeCharacters(ZQFillPlaceholders(format, values), bytes - 1).c_str());
}

// Which question A, B or C asks and how its answer changes the choices.
enum class Place { kComputerAndFolder, kComputer, kFolder };

// The working choices of one run.
struct UndoRun {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg* progress = nullptr;
    // May be shorter than the file list; TakeItem then goes on with the last branch it read.
    const CZQStringList* branches = nullptr;
    CMOXFileList* files = nullptr;
    CZQString mainlineId;
    FileOverwriteOperation overwrite = kFileOverwriteOriginal;
    bool checkLocal = false;
    bool listOwnsItems = false;
    bool allowCancel = false;
    // Where a Yes All or No All about changed local copies is also stored for the caller; may be
    // null.
    WritableFileOperation* localAnswerOut = nullptr;

    // Two pairs of question and standing answer: askOther with acceptOther for another computer,
    // askLocations with useWorkingDir for another folder. Once an ask flag is cleared, its partner
    // decides for the files that follow.
    bool askOther = true;
    bool acceptOther = false;
    bool askLocations = true;
    bool useWorkingDir = false;
    WritableFileOperation localAnswer = kWritableFilePrompt;
    // Cleared by Cancel; NextFile and the engine's cancelled callback both look at it, so no
    // further file is taken after it.
    bool goOn = true;
    bool questionCancelled = false;
    bool askSwitch = true;  // the folder question is asked (Yes All clears it)
    uint8_t status = 0;
    CZQString branch;
    uint32_t next = 1;                 // the next item to look at
    // Wider than a status and signed, so that -1 cannot be mistaken for one. Slot i - 1 belongs to
    // list place i.
    std::vector<int64_t> results;      // per item; -1 not decided
    bool refused = false;

    bool Visible() const { return progress->isVisible(); }
    // Stops at the maximum and does nothing while the dialog is hidden, as in a run of one file.
    void Step() const {
        if (Visible() && progress->value() < progress->maximum()) progress->setValue(progress->value() + 1);
    }
    std::vector<Button> Buttons() const {
        std::vector<Button> buttons = {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll, CVRMessageBox::MBNo,
                                       CVRMessageBox::MBNoAll};
        if (allowCancel) buttons.push_back(CVRMessageBox::MBCancel);
        return buttons;
    }
    // Boxes stand over the progress dialog while it shows; with one file it is hidden and the
    // caller's window takes its place.
    QWidget* BoxParent() const { return Visible() ? static_cast<QWidget*>(progress) : parent; }

    // Question A, B or C; a box closed without a button changes nothing.
    void AskPlace(Place kind, const CZQString& text) {
        const int answer = CMOXDesktopPrompt::Ask(BoxParent(), text, Buttons(), 1, g_ppixmapCheckIn);
        // The combined question sets both choices at once, the others only their own. No All to
        // kComputer, for example, gives acceptOther false and askOther false and leaves
        // useWorkingDir and askLocations as they were.
        const bool computer = kind != Place::kFolder;
        const bool folder = kind != Place::kComputer;
        switch (answer) {
            case CVRMessageBox::MBYes:
            case CVRMessageBox::MBYesAll:
            case CVRMessageBox::MBNo:
            case CVRMessageBox::MBNoAll: {
                const bool yes = answer == CVRMessageBox::MBYes || answer == CVRMessageBox::MBYesAll;
                const bool all = answer == CVRMessageBox::MBYesAll || answer == CVRMessageBox::MBNoAll;
                if (computer) acceptOther = yes;
                if (folder) useWorkingDir = yes;
                if (all && computer) askOther = false;
                if (all && folder) askLocations = false;
                break;
            }
            case CVRMessageBox::MBCancel:
                if (allowCancel) Cancel();
                break;
            default:
                break;
        }
    }
    // Ends the run from a question. It does not touch the progress dialog; questionCancelled makes
    // the final status stay kCmdStatusCancelled whatever the engine returns.
    void Cancel() {
        status = kCmdStatusCancelled;
        questionCancelled = true;
        goOn = false;
    }
    // Question D: whether the changed local copy goes. Yes (All) undoes the
    // check-out and replaces it; No skips the file (still checked out, its
    // edit kept, nothing sent for it), No All this file and every later
    // changed one; undoing and keeping the copy is the "Leave local file"
    // choice. A box closed without a button skips it too; Cancel stops the
    // run.
    enum class LocalChoice { kReplace, kSkip, kStop };
    LocalChoice AskLocalChanges(const CZQString& localPath) {
        const CZQString question = Fill(kMOXUndoLocalChangesQuestion, {S(localPath)}, kChangedQuestionBytes);
        const int answer = CMOXDesktopPrompt::Ask(BoxParent(), question, Buttons(), 3, g_ppixmapUndoCheckOut);
        switch (answer) {
            case CVRMessageBox::MBYesAll:
                localAnswer = kWritableFileReplace;
                // The caller's variable is written as well, so a caller that passes it to a
                // further run carries the answer over.
                if (localAnswerOut) *localAnswerOut = localAnswer;
                return LocalChoice::kReplace;
            case CVRMessageBox::MBYes:
                return LocalChoice::kReplace;
            case CVRMessageBox::MBNoAll:
                localAnswer = kWritableFileSkip;
                if (localAnswerOut) *localAnswerOut = localAnswer;
                return LocalChoice::kSkip;
            case CVRMessageBox::MBNo:
                return LocalChoice::kSkip;
            case CVRMessageBox::MBCancel:
                // Without allowCancel the box has no Cancel button; should that answer come all
                // the same, the file is skipped and the run goes on.
                if (!allowCancel) return LocalChoice::kSkip;
                Cancel();
                progress->cancel();
                return LocalChoice::kStop;
            default:
                return LocalChoice::kSkip;
        }
    }

    // The next file to undo, asking what the choices leave open; false when
    // none is left or the run stops.
    bool NextFile(CMOXUndoFile& file) {
        // The count is read anew on each pass because TakeItem can shorten the list. The place is
        // advanced before the item is examined, so a skipped file is not looked at twice.
        while (goOn && !progress->wasCanceled() && next <= files->GetCount()) {
            const uint32_t i = next++;
            if (TakeItem(i, file)) return true;
        }
        return false;
    }

    // Decides one item and fills file when it is to be undone. False means either skipped or
    // stopped: a skip stores 0 in the item's slot, a stop leaves -1 there and ends NextFile's loop
    // through goOn.
    bool TakeItem(uint32_t i, CMOXUndoFile& file) {
        CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        // The mask tests two bits together, so the item must carry exactly the kFlagCheckedOut
        // pattern in them. Items that are missing, not checked out in this way or not checked out
        // by this user are passed over with result 0.
        if (!item || (item->m_flags & 0x101u) != CMOXFileListObj::kFlagCheckedOut || !doc->IsFileCheckedOutByMe(item)) {
            results[i - 1] = 0;
            Step();
            return false;
        }
        // With one branch and five files, items 2 to 5 find no entry of their own and keep the
        // branch of item 1.
        if (i <= branches->GetCount() && branches->GetStringAt(i)) branch = *branches->GetStringAt(i);
        CZQString serverPath = item->m_repositoryPath;
        serverPath += "/";
        serverPath += item->m_name;
        if (Visible()) {
            progress->SetLabelText(ZQShownName(serverPath));
            progress->ProcessEvents();
        }
        // Without a metadata record the checksum stays 0, so a local copy with any other checksum
        // counts as changed below, and no version is known.
        uint64_t recordedCrc = 0;
        CZQString recordedVersion;
        {
            CMOXClientHiddenFile meta(item->m_checkoutLocation);
            if (meta.DoesHiddenFileExist()) {
                const uint32_t repositoryId = item->IsRepository() ? item->m_recordID : item->m_parentID;
                meta.IsForBranchAndRepoUpdateIfNeeded(branch, item->m_repositoryPath, mainlineId, repositoryId);
                if (!meta.GetMOXFileInfo(item->m_name, recordedCrc, nullptr, &recordedVersion)) {
                    // A failed lookup may have left something in the outputs; both go back to the
                    // no-record state.
                    recordedCrc = 0;
                    recordedVersion = CZQString();
                }
            }
        }
        // The name the server records check-outs of this computer under.
        const CZQString& described = doc->Comms()->GetClientDescription();
        // The server's name for this computer wins over the local host name, since the recorded
        // computer is compared with it; the host name serves only when no description is set.
        const CZQString& thisComputer = described.IsEmpty() ? doc->GetLocalHostName() : described;
        // A check-out with no recorded computer counts as made here, so it raises no computer
        // question.
        const bool otherComputer =
            !item->m_checkoutComputer.IsEmpty() && item->m_checkoutComputer.Compare(thisComputer, true) != 0;
        // Null and empty differ: null raises no folder question at all, while an empty folder
        // means none is set and gets its own wording.
        const CZQString* workingDir = item->GetCheckoutWorkDir();
        const bool hasLocation = workingDir != nullptr;
        // Both differences are put into one box, asked while either kind is still open. Only items
        // without a working folder to compare can reach the computer-only question next, which is
        // why that one shows the recorded folder on both sides.
        if (otherComputer && hasLocation && (askOther || askLocations)) {
            AskPlace(Place::kComputerAndFolder,
                     Fill(kMOXUndoOtherComputerAndFolderQuestion,
                          {S(serverPath), S(item->m_checkoutLocation), S(item->m_checkoutComputer),
                           workingDir->IsEmpty() ? std::string("<not set>") : S(*workingDir), S(thisComputer)}));
        } else if (otherComputer && askOther) {
            AskPlace(Place::kComputer,
                     Fill(kMOXUndoOtherComputerQuestion,
                          {S(serverPath), S(item->m_checkoutLocation), S(item->m_checkoutComputer),
                           S(item->m_checkoutLocation), S(thisComputer)}));
        } else if (!otherComputer && hasLocation && askLocations) {
            AskPlace(Place::kFolder,
                     workingDir->IsEmpty()
                         ? Fill(kMOXUndoNoWorkingDirectoryQuestion, {S(serverPath), S(item->m_checkoutLocation)})
                         : Fill(kMOXUndoOtherFolderQuestion,
                                {S(serverPath), S(item->m_checkoutLocation), S(*workingDir)}));
        }
        if (questionCancelled) return false;
        // Each difference needs its own consent: a file from another computer and another folder
        // goes on only with both acceptOther and useWorkingDir set. A box closed unanswered leaves
        // both as they stood, and they start as refusals unless the user option accepts other
        // computers.
        if ((hasLocation && !useWorkingDir) || (otherComputer && !acceptOther)) {
            results[i - 1] = 0;
            return false;
        }
        const CZQString savedLocation = item->m_checkoutLocation;
        // From here on the item's location is the folder the undo works in: the local check, the
        // path shown in the question and file.workDir are all built from it.
        if (useWorkingDir && hasLocation) item->m_checkoutLocation = *workingDir;
        CZQString localPath = item->m_checkoutLocation;
        localPath += "/";
        localPath += item->m_name;
        // A changed local copy is replaced only when the user gives it up;
        // otherwise the file is skipped, still checked out. A copy that is
        // there but cannot be read cannot be shown to be unchanged, so it
        // counts as changed.
        struct stat there;
        // A local copy that is not there has nothing to lose, and with kFileOverwriteLeave it is
        // not replaced, so neither case needs the checksum.
        if (checkLocal && overwrite != kFileOverwriteLeave && zq_lstat(localPath, &there) == 0) {
            CZQFile local(localPath);
            // The record holds the checksum in 64 bits, the file yields 32; the cast compares the
            // low 32.
            const bool unchanged = local.Open(CZQFile::kOpenReadOnly) &&
                                   local.GetCRC32(true, nullptr, nullptr) == static_cast<uint32_t>(recordedCrc);
            if (!unchanged) {
                // A standing Yes All or No All decides without a box. For kWritableFilePrompt the
                // kSkip chosen here is only a placeholder that the question's answer overwrites.
                LocalChoice choice = localAnswer == kWritableFileReplace ? LocalChoice::kReplace : LocalChoice::kSkip;
                if (localAnswer == kWritableFilePrompt) choice = AskLocalChanges(localPath);
                // The slot keeps -1 on a stop, so the file is reported as undecided rather than
                // skipped.
                if (choice == LocalChoice::kStop) return false;
                if (choice == LocalChoice::kSkip) {
                    results[i - 1] = 0;
                    return false;
                }
            }
        }
        file.leaveLocal = false;
        file.serverPath = serverPath;
        file.branch = branch;
        file.workDir = item->m_checkoutLocation;
        // A version is named only when the original is to be put back: the one the metadata
        // recorded, or empty if there was no record.
        file.version = overwrite == kFileOverwriteOriginal ? recordedVersion : CZQString();
        // Comes back in the server's answer, where it finds the result slot and the refusal text
        // of this file.
        file.index = i;
        if (overwrite != kFileOverwriteLeave && useWorkingDir && (item->m_flags & CMOXFileListObj::kFlagShared)) {
            // The item gets its recorded folder back before the list is searched for other shares
            // of it; file.workDir has already been set from the folder in use.
            item->m_checkoutLocation = savedLocation;
            files->CleanListOfDuplicateSharesAfterFound(i + 1, item, listOwnsItems);
            // The cleaning starts at i + 1, so places up to i keep their meaning. The slots are
            // cut to the new length, or the final loop would meet entries with no item behind
            // them.
            results.resize(files->GetCount(), -1);
        }
        Step();
        return true;
    }
};

}  // namespace

// Stores each answer in its slot and shows a box for each refusal. An index of 0 or past the end
// is not stored, yet a refusal with it is still shown. Of three answers with the second refused,
// one box appears and kCmdStatusSelectionPartlyFailed is returned.
uint8_t MOXDesktopUndoAnswers(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXUndoAnswer>& answers,
                              std::vector<int64_t>* results) {
    if (!doc) return kCmdStatusInvalidParameter;
    uint8_t status = kCmdStatusOK;
    for (const CMOXUndoAnswer& answer : answers) {
        const uint32_t at = answer.file.index;
        if (results && at >= 1 && at <= results->size()) (*results)[at - 1] = answer.status;
        if (answer.status == kCmdStatusOK) continue;
        MOXShowFailure(parent, CZQString(kMOXUndoErrorPrefix), CMOXResult::Of(answer.status, answer.errorText),
                       g_ppixmapUndoCheckOut);
        status = kCmdStatusSelectionPartlyFailed;
    }
    return status;
}

uint8_t MOXDesktopUndoCheckout(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& branches,
                               CMOXFileList* files, CMOXCachedClientHiddenFile*& cache, const CZQString& mainlineId,
                               FileOverwriteOperation overwrite, bool makeWritable, bool checkLocal,
                               bool listOwnsItems, bool* getFlag, bool* askLocations, bool allowCancel,
                               CAdvDynamicArray* results, WritableFileOperation* localAnswer,
                               bool removeFromChangelist, std::vector<CMOXResult>* itemResults) {
    const bool flag = getFlag ? *getFlag : true;
    // Every return goes through here, so the activity log gets its closing blank line on failures
    // too; doc is tested because the first check below can arrive with none.
    auto finish = [&](uint8_t status) {
        if (getFlag) *getFlag = flag;
        if (doc) doc->AddActivityLogBlankLine();
        return status;
    };
    if (!doc || !doc->Comms() || !files || branches.GetCount() == 0) return finish(kCmdStatusGeneralError);
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) return finish(connection.Status());
    // A Skip All from an earlier run must not silence the reports of this one.
    g_fReportCopyErrors = g_fReportRenameErrors = g_fReportCleanupErrors = true;

    // Taken before duplicate shares are removed, so the bar's range can exceed the number of files
    // handled; it is filled up at the end.
    const uint32_t count = files->GetCount();
    CMOXProgressDlg progress(parent, CZQString("Undoing Check Out Files..."), count > 1, g_ppixmapUndoCheckOut);
    progress.SetRange(0, static_cast<int>(count));
    if (count >= 2) {
        progress.show();
    } else {
        progress.reset();
        progress.hide();
    }
    // Must come before the results and refusals are sized, as both are indexed by the places of
    // the cleaned list.
    files->CleanListOfDuplicateShares(listOwnsItems);

    UndoRun run;
    run.parent = parent;
    run.doc = doc;
    run.progress = &progress;
    run.branches = &branches;
    run.files = files;
    run.mainlineId = mainlineId;
    run.overwrite = overwrite;
    run.checkLocal = checkLocal;
    run.listOwnsItems = listOwnsItems;
    run.allowCancel = allowCancel;
    run.localAnswerOut = localAnswer;
    run.askOther = doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInWarnForDiffCheckout);
    // With the warning switched off in the user options, check-outs from other computers are
    // accepted without a question.
    run.acceptOther = !run.askOther;
    run.askLocations = askLocations ? *askLocations : true;
    if (localAnswer) run.localAnswer = *localAnswer;
    if (branches.GetStringAt(1)) run.branch = *branches.GetStringAt(1);
    run.results.assign(files->GetCount(), -1);
    // The server's text of each refused file, by the file's place.
    std::vector<CZQString> refusals(files->GetCount());

    CMOXComms& comms = *doc->Comms();
    CMOXUncheckoutOptions options;
    options.userName = comms.GetUserName();
    options.eolFormat = doc->GetEOLFormat();
    options.localFiles = overwrite;
    options.mainlineId = mainlineId;
    options.makeWritable = makeWritable;
    options.removeFromChangelist = removeFromChangelist;
    // One more than the bundle limit: 30 + 1 = 31 requests.
    options.undoBundleMembers = CMOXDesktopTransfer::kBundleMaxMembers + 1;
    comms.GetProxyChoice(options.useProxy, options.proxyName);
    // This and the callbacks below hold references to locals of this function, so they must not be
    // called after it returns.
    options.nextFile = [&run](CMOXUndoFile& file) { return run.NextFile(file); };
    options.bundleAnswered = [&run, &refusals](const std::vector<CMOXUndoAnswer>& answers) {
        for (const CMOXUndoAnswer& answer : answers) {
            if (answer.file.index < 1) continue;
            // An answer past the known places makes the list grow instead of writing outside it:
            // index 7 with 5 entries resizes it to 7.
            if (answer.file.index > refusals.size()) refusals.resize(answer.file.index);
            refusals[answer.file.index - 1] = answer.status == kCmdStatusOK ? CZQString() : answer.errorText;
        }
        // Noted in a flag rather than in run.status, since a cancel or a lost connection takes
        // precedence when the final status is chosen.
        if (MOXDesktopUndoAnswers(run.BoxParent(), run.doc, answers, &run.results) != kCmdStatusOK)
            run.refused = true;
    };
    CMOXTransferContext context;
    context.notify = [&run](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile && event.outcome == CMOXTransferEvent::kFetched) {
            CZQString line("Retrieved file ");
            line += event.path;
            run.doc->AddActivityLogLine(line);
        }
        // Once a question was cancelled no further failure boxes appear. A false return means the
        // user cancelled or closed the box, and the run then stops like any other cancel.
        if (event.kind == CMOXTransferEvent::kError && !event.path.IsEmpty() && !run.questionCancelled &&
            !CMOXDesktopTransfer::ReportCopyFailure(run.parent, run.progress, kMOXGetCopyFailedText, event.path,
                                                         event.text, run.allowCancel, run.files->GetCount() > 1))
            run.Cancel();
    };
    // A file got back into a folder of another branch or repository: the
    // document's question (Yes All for the run; No stops it with 76).
    // Failed renames and clean-ups of older copies are passed over.
    context.askLocal = [&run](CMOXLocalQuestion& question) -> uint8_t {
        if (question.kind != CMOXLocalQuestion::kSwitchFolder) return kCmdStatusOK;
        const uint8_t status = run.doc->HandleBranchRepoMismatchInHiddenFile(
            run.askSwitch, question, run.BoxParent(), g_ppixmapGet, run.files->GetCount() > 1);
        if (status == kCmdStatusCancelled) run.Cancel();
        return status;
    };
    // Covers both ways to stop: an answer to a question (goOn) and the progress dialog's own
    // cancel.
    context.cancelled = [&run, &progress] { return !run.goOn || progress.wasCanceled(); };
    const uint8_t engineStatus = comms.UncheckoutFiles({}, options, context);

    // A Yes All or No All about folders is handed back, so a further run given the same variable
    // does not ask again.
    if (askLocations) *askLocations = run.askLocations;
    uint8_t status = run.status;
    // A connection lost on the way is told as such, also after a refused
    // file's box: it is the one box of that outage.
    const bool lost = engineStatus == kCmdStatusServerNotFound || engineStatus == kCmdStatusCommunicationError;
    // Order of precedence: a cancelled question, a lost connection, refused files, then any other
    // engine failure. With a refusal followed by a lost connection the engine's status is
    // returned. The engine's own kCmdStatusCancelled changes nothing here.
    if (!run.questionCancelled) {
        if (lost) status = engineStatus;
        else if (run.refused) status = kCmdStatusSelectionPartlyFailed;
        else if (engineStatus != kCmdStatusOK && engineStatus != kCmdStatusCancelled) status = engineStatus;
    }
    // Only the leading run of decided files is passed on, so the caller can match results to files
    // by position. Slots 0, 0, -1, 0 give two entries: the third file was never decided and the
    // fourth would be taken for it.
    for (size_t i = 0; i < run.results.size() && run.results[i] >= 0; ++i) {
        if (results) results->AddUInt32(static_cast<uint32_t>(run.results[i]));
        if (itemResults)
            itemResults->push_back(CMOXResult::Of(static_cast<uint8_t>(run.results[i]),
                                                  i < refusals.size() ? refusals[i] : CZQString()));
    }
    // The run wrote metadata files the caller's cache may hold.
    delete cache;
    // The pointer is the caller's own, passed by reference; null keeps it from being used or
    // deleted a second time.
    cache = nullptr;
    progress.SetValue(progress.Maximum());
    connection.Release();
    return finish(status);
}

// Releases check-outs reported by a transfer: each event becomes a list item, its text split as
// the server path and its path as the local file. The undo runs with kFileOverwriteLeave, so the
// local copies are neither checked for changes nor replaced.
void MOXDesktopUndoCheckouts(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXTransferEvent>& checkedOut,
                             const CZQString& mainlineId) {
    if (!doc || !doc->Comms()) return;
    CMOXFileList list;
    CZQStringList branches;
    const CZQString& user = doc->Comms()->GetUserName();
    for (const CMOXTransferEvent& file : checkedOut) {
        auto* item = new CMOXFileListObj();
        const int slash = file.text.ReverseFind('/');
        item->m_repositoryPath = slash < 0 ? CZQString() : file.text.Left(slash);
        // For a/b/c.txt the last slash is at 3 and the length is 9, so five characters from 4 give
        // c.txt. Without a slash the position is -1, and the whole text becomes the name with an
        // empty repository path.
        item->m_name = file.text.Mid(slash + 1, static_cast<int>(file.text.GetLength()) - slash - 1);
        item->m_flags = CMOXFileListObj::kFlagCheckedOut;
        const int local = file.path.ReverseFind('/');
        item->m_checkoutLocation = local < 0 ? CZQString() : file.path.Left(local);
        // Flag and user are filled in because TakeItem passes over items that are not checked out
        // by the current user.
        item->m_checkedOutBy = user;
        list.AddMOXFileListObjToList(item, false, false);
        // One branch per item in the same order, since TakeItem reads both lists at the same
        // place.
        branches.AddStringToList(file.branch);
    }
    CMOXCachedClientHiddenFile* cache = nullptr;
    MOXDesktopUndoCheckout(parent, doc, branches, &list, cache, mainlineId, kFileOverwriteLeave, false, false, true,
                           nullptr, nullptr, true, nullptr, nullptr, false);
    // The run has already set the pointer to null on its full path; deleting null does nothing.
    delete cache;
}
