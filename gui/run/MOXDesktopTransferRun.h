// The state one desktop get or check-out run shares between the engine's
// callbacks (CMOXDesktopGet, CMOXDesktopCheckout): the questions, Cancel,
// the progress label and the activity log. Only gui/run/ includes it.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/MOXCmdStatus.h"

class QPixmap;

namespace moxrun {

using Button = CVRMessageBox::ButtonId;

// The text with its one "%s" replaced by value.
CZQString Filled(const char* format, const CZQString& value);
bool IsWritableFile(const CZQString& path);
CZQString TrimLineEnd(CZQString text);

// What one run shares between the engine's callbacks.
struct TransferRun {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CMOXProgressDlg* progress = nullptr;
    bool cancelled = false;
    bool autoMerge = false;
    bool withTools = true;  // replace questions offer Differences and Merge
    CZQString errorText;
    CZQString lastFile;  // the local path of the last file reported
    bool reportFailures = true;  // failed files asked about (a single file's caller reports its own)
    QPixmap* icon = nullptr;     // of the folder question: the get's or the check-out's
    bool askSwitch = true;       // the folder question is asked (Yes All clears it for the run)
    // A folder the user would not switch ends only the files bound for it,
    // not the run (a run over files the caller listed).
    bool declineEndsRows = false;
    CZQString serverFolder = CZQString();  // of the files being reported
    CMOXProgressLabels ownLabels = {};      // a label for every entry
    CMOXProgressLabels* labels = &ownLabels;  // the caller's when it counts a longer list
    bool bundlePending = false;  // a file was queued since the last bundle was placed
    uint64_t placed = 0;         // the files placed so far
    // More than one file: the progress range at the start, before a
    // transfer followed in bytes sets it to the byte count.
    bool multiple = false;

    // One file's own procedure (CMOXDesktopGet::OneFile, CMOXDesktopCheckout::OneFile).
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
        const int answer = CMOXDesktopPrompt::Ask(BoxParent(), text, buttons);
        bool offered = false;
        for (Button b : buttons) offered = offered || b == answer;
        if (answer == CVRMessageBox::MBCancel || !offered) Cancel();
        return answer;
    }
    // The warning box of a failure during the run; Cancel, or a box
    // closed, cancels the run.
    int ReportOrCancel(const CZQString& text, const std::vector<Button>& buttons) {
        const int answer = CMOXDesktopPrompt::Warn(BoxParent(), text, buttons);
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
    // one file). 76 cancels the run (a folder not switched in a run over
    // listed files: only its files).
    uint8_t AnswerLocal(CMOXLocalQuestion& question) {
        if (question.kind == CMOXLocalQuestion::kSwitchFolder) {
            const uint8_t status = doc->HandleBranchRepoMismatchInHiddenFile(
                askSwitch, question, BoxParent(), icon, progress && progress->Maximum() != 0);
            if (status == kCmdStatusCancelled && !declineEndsRows) Cancel();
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
        if (!CMOXDesktopTransfer::ReportCopyFailure(parent, progress, format, path, why, true, Multiple())) Cancel();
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

// A run's start: the copy failures reported again, the desktop client's
// bundle size, the document's cloaked repositories, end-of-line format and
// comparison method, and the questions and Cancel of the run.
CMOXTransferContext StartRun(TransferRun& run, CMOXGetOptions& options, CMOXLocalFilePolicies& policies, bool get);

// The run's end: the activity log's blank line, Cancel's status, and the
// failures' texts as they came (else the result's own) as the result's text.
CMOXResult FinishRun(TransferRun& run, const CMOXResult& result);

}  // namespace moxrun
