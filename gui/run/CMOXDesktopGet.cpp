/*
 * Runs gets from the server for the desktop client and turns the engine's events into dialog
 * questions, progress steps, log lines and one result. The two Run overloads and
 * IntoWorkingDirectories differ in what they ask for, but all go through Transfer, which builds
 * the run and its context, lets the hooks override parts of it, executes the get and closes the
 * run. OneFile checks and splits its paths, then calls Run on a second, temporary object. The last
 * result is kept in m_result, which each call overwrites and returns by reference, so a caller
 * that needs an earlier result must copy it.
 */
#include "gui/run/CMOXDesktopGet.h"

#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXBackgroundTransfer.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/run/MOXDesktopTransferRun.h"
#include "records/MOXCmdStatus.h"

using moxrun::FinishRun;
using moxrun::StartRun;
using moxrun::TransferRun;
using moxrun::TrimLineEnd;

CMOXDesktopGet::CMOXDesktopGet(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress)
    : m_parent(parent), m_doc(doc), m_progress(progress) {}

const CMOXResult& CMOXDesktopGet::Run(const std::vector<CZQString>& items, CMOXGetHooks* hooks) {
    return Transfer(
        [&](CMOXGetRun& get, CMOXProgressTarget* progress) {
            return get.Run(*m_doc->Comms(), items, options, progress);
        },
        hooks, singleFile, labels);
}

const CMOXResult& CMOXDesktopGet::Run(const std::vector<CMOXListedFile>& files, CMOXGetHooks* hooks) {
    // Cleared first because Transfer can return before it calls the lambda, which would leave the
    // outcomes of an earlier run standing.
    m_outcomes.clear();
    // Transfer reads this flag while it sets up the run, so it has to be set before the call; it
    // is reset afterwards because the other entry points share this object and Transfer.
    m_overListedFiles = true;
    Transfer(
        [&](CMOXGetRun& get, CMOXProgressTarget* progress) {
            CMOXResult result = get.Run(*m_doc->Comms(), files, options, progress);
            // The outcomes have to be taken here: the get object is local to Transfer and gone
            // once that returns.
            m_outcomes = get.Outcomes();
            return result;
        },
        hooks, singleFile, labels);
    m_overListedFiles = false;
    // Not started at all: no file came.
    CMOXGetRun::EveryFileGets(m_result, files.size(), m_outcomes);
    return m_result;
}

const CMOXResult& CMOXDesktopGet::Transfer(const GetRunner& getRun, CMOXGetHooks* hooks, bool single,
                                           CMOXProgressLabels* shown) {
    if (!m_doc || !m_doc->Comms()) return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    TransferRun run{m_parent, m_doc, m_progress, false, autoMerge, !single, {}, {}, !single, g_ppixmapGet};
    // With null the run keeps the labels it already points to; the notify handler below
    // dereferences run.labels without a check.
    if (shown) run.labels = shown;
    run.declineEndsRows = m_overListedFiles;
    // StartRun comes before the hooks are applied, since they replace callbacks in the context it
    // returns. The replacement is unconditional: hooks given with an empty askFolder or mayGet
    // overwrite those members too.
    CMOXTransferContext context = StartRun(run, options, policies, true);
    if (hooks) {
        context.askCreateFolder = hooks->askFolder;
        context.askFoldersFirst = hooks->foldersFirst;
        context.mayGetRepository = hooks->mayGet;
    }
    bool listed = false;        // the first listing's progress came
    bool anyListing = false;    // a listing came, empty or not
    bool otherFailure = false;  // a failure besides items not found
    // The handler holds references to locals of this method, so it must not be called after
    // Transfer returns. Its steps before the switch keep the hooks and the progress range up to
    // date; the switch then does the reporting.
    context.notify = [&run, hooks, &listed, &anyListing, &otherFailure](const CMOXTransferEvent& event) {
        if (hooks && event.kind == CMOXTransferEvent::kFile) hooks->anyFile = true;
        // Set ahead of the refusal test below: once any progress has come, even for an empty
        // listing, a later server error no longer counts as the listing being refused.
        if (event.kind == CMOXTransferEvent::kProgress) anyListing = true;
        // Only the server's answer refuses the listing; a connection lost
        // on the way is a failure of its own.
        if (hooks && event.kind == CMOXTransferEvent::kServerError && !anyListing &&
            !CMOXServerOutage::IsOutOfReach(event.status))
            hooks->listingRefused = true;
        // Only the first listing that holds files gets in here. With listingDecides, one listed
        // file switches the bar to single-file mode, and a label total still at 0 becomes the file
        // count plus one, so 10 files give 11.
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
                // A false answer from the hook cancels the run, and after a cancel the hook is not
                // asked again. This case leaves otherFailure alone, which lets the end of Transfer
                // pardon a run whose only trouble was missing items.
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
                // Updated after the comparison above. With placed at 3, an event reporting 4 ends
                // the wait and logs its path; another event still reporting 4 changes nothing.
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
                // Marks the run as failed for a reason besides missing items, so its status is
                // kept even when the notFound hook has dealt with those.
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
    CMOXBackgroundTransfer background(*m_doc->Comms(), m_progress);
    // The context is wrapped under the same condition that sends the get through background.Run
    // below; the two choices must stay together.
    CMOXGetRun get(m_progress ? background.Wrap(context) : context);
    CMOXResult result = m_progress ? background.Run([&] { return getRun(get, background.Progress()); })
                                   : getRun(get, nullptr);
    // A stop has to reach the run before FinishRun is called with it.
    if (background.WasStopped()) run.cancelled = true;
    // Items not found were the front end's to answer: they alone fail nothing.
    if (hooks && hooks->notFound && get.ItemNotFound() && !otherFailure &&
        result.status == kCmdStatusErrorCopyingFiles)
        result = CMOXResult();
    return m_result = FinishRun(run, result);
}

const CMOXResult& CMOXDesktopGet::IntoWorkingDirectories(const std::vector<CZQString>& items) {
    m_anyFile = false;
    if (!m_doc) return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    bool ask = true, skipped = false;
    const bool silently = m_doc->GetUserOptions().GetAlwaysCreateLocalDir();
    CMOXGetHooks folders;
    // One step more than the listed files: a listing of 10 makes the range 0 to 11. The handler
    // only ever raises the maximum, so a smaller listing later does not shrink the bar.
    folders.stepsBeyondListing = 1;
    // The lambda shares ask and skipped across all folder questions of this get. Cancel and skip
    // are passed on as such, and every other answer counts as create.
    folders.askFolder = [&](const CZQString& folder, const CZQString& repository) {
        const uint32_t answer = CMOXDesktopTransfer::CreateDir(m_doc, m_parent, folder, options.branch, repository,
                                                               ask, silently, g_ppixmapGet);
        if (answer == CMOXCreateDirAnswer::kCancel) return CMOXFolderAnswer::kCancel;
        if (answer != CMOXCreateDirAnswer::kSkip) return CMOXFolderAnswer::kCreate;
        skipped = true;
        return CMOXFolderAnswer::kSkip;
    };
    // Every file of the listing, its label shown.
    Transfer([&](CMOXGetRun& get,
                 CMOXProgressTarget* progress) { return get.Run(*m_doc->Comms(), items, options, progress); },
             &folders, false, nullptr);
    // Copied out because the hooks are local to this call.
    m_anyFile = folders.anyFile;
    // A skipped (or cloaked) folder's answer is kept with the options.
    if (skipped) m_doc->SetSavedOptions(nullptr);
    return m_result;
}

const CMOXResult& CMOXDesktopGet::OneFile(const CZQString& repositoryFilePath, const CZQString& localPath,
                                          WritableFileOperation policy, bool locationIsWorkingDirectory) {
    return OneFile(repositoryFilePath, localPath, policy, locationIsWorkingDirectory, false);
}

// Gets one file by splitting both paths at their last slash: "/a/b.txt" gives repository "/a" and
// name "b.txt". A repository path with no slash, or only a leading one, is refused, while a local
// path such as "/b.txt" is accepted with "/" as its folder. With shared set, policy is also an
// output.
const CMOXResult& CMOXDesktopGet::OneFile(const CZQString& repositoryFilePath, const CZQString& localPath,
                                          WritableFileOperation& policy, bool locationIsWorkingDirectory,
                                          bool shared) {
    const int slash = repositoryFilePath.ReverseFind('/');
    const int localSlash = localPath.ReverseFind('/');
    if (slash <= 0 || localSlash < 0 || !m_doc || !m_doc->Comms())
        return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    const CZQString name =
        repositoryFilePath.Mid(slash + 1, static_cast<int>(repositoryFilePath.GetLength()) - slash - 1);
    const CZQString folder = localSlash == 0 ? CZQString("/") : localPath.Left(localSlash);
    // The get is handed only a folder and the repository name, so a local path ending in a
    // different name could not be honoured and is refused.
    if (!(localPath.Mid(localSlash + 1, static_cast<int>(localPath.GetLength()) - localSlash - 1) == name))
        return m_result = CMOXResult::Of(kCmdStatusInvalidParameter);
    bool ask = false;
    // Asking is switched off here, and only a cancel answer stops the get; a skip does not.
    if (CMOXDesktopTransfer::CreateDir(m_doc, m_parent, folder, options.branch, repositoryFilePath.Left(slash), ask,
                                       true, nullptr) == CMOXCreateDirAnswer::kCancel)
        return m_result = CMOXResult::Of(kCmdStatusErrorCreatingDirectory);
    // A get of its own: the caller's options and policies stay as they are.
    CMOXDesktopGet one(m_parent, m_doc, m_progress);
    one.options.branch = options.branch;
    one.options.repository = repositoryFilePath.Left(slash);
    one.options.version = options.version;
    one.options.fileDate = options.fileDate;
    one.options.force = options.force;
    one.options.editable = options.editable;
    // Otherwise localDirectory keeps its default, and the given folder serves only for the checks
    // and CreateDir above.
    if (!locationIsWorkingDirectory) one.options.localDirectory = folder;
    // All four policies start from the same value, so any that differs after the run was changed
    // during it.
    one.policies.writable = one.policies.checkedOut = one.policies.modified = one.policies.removedModified = policy;
    one.singleFile = true;
    m_result = one.Run({name});
    // An answer for all the files stands for the caller's next ones.
    if (shared)
        for (WritableFileOperation answered : {one.policies.writable, one.policies.checkedOut, one.policies.modified,
                                               one.policies.removedModified})
            if (answered != policy) {
                policy = answered;
                // Leaving at the first change matters: policy now holds the new value, so a later
                // entry still at the old one would differ from it and write the old value back.
                break;
            }
    return m_result;
}
