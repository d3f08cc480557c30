/*
 * Runs the check-out dialog from its opening tests to its closing result. exec() fills the form
 * and may refuse to open it; accept() validates the input, connects and hands a progress dialog to
 * CheckoutFiles(), which either fetches one historical version or passes a selection to
 * CheckoutSelection(). A selection's folder questions and changelist step run as hooks inside the
 * engine's run, while a historical version has both settled before its transfer. m_checkoutStarted
 * and m_changelistRefused carry the outcome of those hooks back to accept(), which then decides
 * whether the dialog stays open, accepts or rejects.
 */
#include "gui/operations/CMOXCheckoutFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <unistd.h>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/MOXCmdStatus.h"

// Constant pointers at namespace scope are private to their source file by default; the extern
// declarations in the header are what let other files link to the texts named there.
const char* const kMOXCheckoutNoRepositoryText =
    "The dialog cannot be displayed because you have not selected a valid repository.";
const char* const kMOXCheckoutNoWorkingDirectoryText =
    "The files cannot be checked out because a working directory is not specified. \nYou must set a working "
    "directory before you check out the files.";
const char* const kMOXCheckoutNothingSelectedText = "You must select at least one file or repository before proceeding";
// accept() looks for the literal "%d" and replaces it, so the marker has to stay in the text:
// std::string::replace throws when find() comes back with npos.
const char* const kMOXCheckoutCommentTooLongText = "Comments must be less than %d characters long.";
const char* const kMOXCheckoutErrorPrefix = "An error occurred during check out: ";
// The %DFLP_L% markers are field codes replaced in SendNewChangelistActions(), not printf
// conversions, so this text must not go through WithPath().
const char* const kMOXCheckoutAttachFixFailedText =
    "Attaching the files to %DFLP_L% was successful, but there was an error attempting to fix %DFLP_L%:\n";
const char* const kMOXCheckoutAddToChangelistPrefix = "Error adding to changelist: ";
// Takes exactly one %s, the repository path that WithPath() fills in.
const char* const kMOXCheckoutCopyDeniedText =
    "An error occurred while copying the files \n\t%s \nto the working directory due to a lack of security access. "
    "\nThe file was still checked out from the repository, but you may encounter problems when trying to work with "
    "it.";

namespace {

// Turns the combo's shown text back into its index in texts, so the result follows the order of
// that array and not the order of the combo's entries. With three texts, a match on the last gives
// 2; a text that matches none gives 0, the same as the first choice.
int ComboValue(const QComboBox* combo, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i)
        if (combo->currentText() == FormText(texts[i])) return i;
    return 0;
}

// Strips blanks and tabs from the end only, one character per pass: "done \t" becomes "done", and
// a text of blanks alone becomes empty. A line break stops the loop and is kept.
CZQString TrimmedRight(CZQString text) {
    while (!text.IsEmpty() && (text.Right(1) == " " || text.Right(1) == "\t"))
        text = text.Left(static_cast<int>(text.GetLength()) - 1);
    return text;
}

void Warn(const char* text, QWidget* parent) {
    VRMessageBox(CZQString(text), parent, QMessageBox::Warning, g_ppixmapCheckOut);
}

// The text is used as a format string, so it must hold a single %s and no other conversion.
CZQString WithPath(const char* text, const CZQString& path) {
    CZQString out;
    out.SafeFormat(text, path.GetSafeStringPtr());
    return out;
}

}  // namespace

CMOXCheckoutFilesDlg::CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CMOXFileListObj* repositoryItem,
                                           const CZQString& branch, const CZQString& mainline,
                                           bool multiRepository, QWidget* parent)
    : CVRCheckoutFilesDlg(parent, doc),
      m_common(repositoryItem, branch, multiRepository, this, mainline) {}

CMOXCheckoutFilesDlg::CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                                           const CZQString& repositoryFilePath, const CZQString& version,
                                           const CZQString& localDirectory, QWidget* parent)
    : CVRCheckoutFilesDlg(parent, doc),
      m_common(branch, repositoryFilePath, version, localDirectory, this, mainline) {}

// Puts a null, unowned list in place of the selection's while m_common is still whole; m_common
// itself is destroyed only after this body.
CMOXCheckoutFilesDlg::~CMOXCheckoutFilesDlg() { m_common.SetFilesToRetrieve(nullptr, false); }

// Decides whether the user may choose a non-exclusive check-out. A repository counts as text
// because its files are not known until the run lists them, so only a selection made up of
// non-text files gives false. A null list also gives false.
bool CMOXCheckoutFilesDlg::HasTextFileOrRepository() const {
    if (!m_common.m_fileList) return false;
    // File lists are numbered from 1 up to and including GetCount(), here and in the other loops
    // over them; a fetched entry is tested for null before use.
    for (uint32_t i = 1; i <= m_common.m_fileList->GetCount(); ++i) {
        const CMOXFileListObj* item = m_common.m_fileList->FetchMOXFileListObjAt(i);
        if (item && (item->IsRepository() || MOXIsTextFileType(item->m_fileType))) return true;
    }
    return false;
}

void CMOXCheckoutFilesDlg::InitializeCtrls() {
    CVRCheckoutFilesDlg::InitializeCtrls(m_common.GetMainlineName());
    m_checkoutCancelled = false;
    // This folder is needed later by CheckoutFiles(), which refuses to run when it is empty unless
    // m_flag is set, and by ProcessChangeListSelection(), which reports whether there is a local
    // directory.
    m_workingFolder = m_common.m_historyMode ? m_common.m_defaultLocation : MOXRepositoryWorkingDir(m_common.m_repositoryItem);
    // Binary files are always checked out exclusively.
    if (!m_common.m_historyMode && !HasTextFileOrRepository()) {
        m_checkExclusiveCheckout->setChecked(true);
        m_checkExclusiveCheckout->setEnabled(false);
    }
    m_editBranch->setText(ToShownQString(m_common.m_branch));
    m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
    m_checkRecursive->setEnabled(m_common.m_repositoryMode);
    // Keeps pasted formatting out of the field, in line with accept(), which reads the comment as
    // plain text.
    m_texteditComments->setAcceptRichText(false);
    // The new check state is dropped and kMOXNoChangelist passed instead, so a toggle in either
    // direction reloads the list without a preselected changelist. Only the direct call below uses
    // FirstSelection().
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    m_buttonOK->setFocus();
    m_comboChangelistName->setFixedWidth(200);
}

// The form is filled before the tests, so the message boxes have a prepared parent. A refusal
// returns without entering the dialog's event loop; otherwise the result is that of the base
// exec().
int CMOXCheckoutFilesDlg::exec() {
    InitializeCtrls();
    if (!m_common.m_historyMode && !m_common.m_repositoryItem && !m_common.m_flag) {
        VRMessageBox(CZQString(kMOXCheckoutNoRepositoryText), this, QMessageBox::NoIcon);
        return 0;
    }
    if (!m_common.m_historyMode && (!m_common.m_fileList || m_common.m_fileList->GetCount() == 0)) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(kCmdStatusRecordNotFound, text);
        VRMessageBox(text, this, QMessageBox::Warning);
        return 1;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXBranchTreeModel* branches =
        doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    // Without the server's list of folders (it cannot be reached) nothing is
    // known to be missing: the check-out itself says what went wrong.
    if (m_common.m_fileList && branches && doc->ClientCache()->GetWorkingDirectoriesForLocalMachine(nullptr)) {
        const uint32_t branchId = branches->FindBranchIDByName(m_common.m_branch, m_common.GetMainlineName());
        // 0xFFFFFFFF is the id for a branch that was not found. Starting with true then skips both
        // the loop and the warning, since no folder can be looked up for an unknown branch.
        bool anySet = branchId == 0xFFFFFFFFu;
        // One entry with a working directory is enough, and the loop stops there: with three
        // entries of which only the second has one, it ends after i = 2 and the dialog opens.
        // Folders missing for the others are asked about during the run.
        for (uint32_t i = 1; !anySet && i <= m_common.m_fileList->GetCount(); ++i) {
            const CMOXFileListObj* item = m_common.m_fileList->FetchMOXFileListObjAt(i);
            anySet = item && doc->ClientCache()->IsWorkingDirectorySet(branchId, item->m_repositoryPath);
        }
        if (!anySet) {
            Warn(kMOXCheckoutNoWorkingDirectoryText, this);
            return 0;
        }
    }
    return CMOXDialog::exec();
}

// Used both to load the changelist combo and to open the pending changelists after the check-out,
// so the two look at the same mainline.
CZQString CMOXCheckoutFilesDlg::ChangelistMainline() const {
    if (m_common.m_repositoryItem) return MOXMainlineOf(m_common.m_repositoryItem->m_repositoryPath);
    const CMOXFileListObj* first = m_common.m_fileList ? m_common.m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    if (first) return MOXMainlineOf(first->m_repositoryPath);
    return MOXMainlineOf(m_common.m_repositoryFilePath);
}

void CMOXCheckoutFilesDlg::slotCheckInChangelistToggled(uint32_t select) {
    m_changelist->Load(m_common.m_branch, ChangelistMainline(), select);
    m_changelist->Toggled(false, CZQString(), this);
}

// Settles the changelist the files will go to and returns false when the check-out must not go on.
// A historical version calls it from accept() before the transfer; a selection calls it from the
// listingReady hook with the run's listing, so that the files really found are examined and not
// just the chosen repository.
bool CMOXCheckoutFilesDlg::ProcessChangeListSelection(CZQString mainline, const CMOXFileList* files) {
    if (!files) files = m_common.m_fileList;
    // currentIndex() is -1 when nothing is current and 0 for the first entry; both count as asking
    // for a new changelist.
    const bool wantsNew = m_checkCheckInChangelist->isChecked() && m_comboChangelistName->currentIndex() <= 0;
    // A new changelist needs a mainline. When the caller gave none it is taken from the repository
    // item, then from the first file; with neither there is nothing to create it under, and the
    // step is refused.
    if (wantsNew && mainline.IsEmpty()) {
        const CMOXFileListObj* first = files ? files->FetchMOXFileListObjAt(1) : nullptr;
        if (m_common.m_repositoryItem) mainline = MOXMainlineOf(m_common.m_repositoryItem->m_repositoryPath);
        else if (first) mainline = MOXMainlineOf(first->m_repositoryPath);
        else return false;
    }
    CMOXChangelistSettleRules rules;
    rules.mainline = mainline;
    rules.branch = m_common.m_branch;
    rules.parent = this;
    rules.offerAttach = true;
    rules.newNeedsLocalDirectory = true;
    rules.hasLocalDirectory = !m_workingFolder.IsEmpty();
    // The rules hold a non-const pointer, so from here on the listing's constness no longer
    // protects it.
    rules.files = const_cast<CMOXFileList*>(files);
    rules.checkEveryRecord = true;
    rules.conflictTitle = "Check Out Files";
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i)
        if (const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i))
            rules.integrationRepositories.AddStringToList(item->m_repositoryPath);
    if (m_common.m_historyMode) {
        // Adds the folder part of the file's path: for "Main/src/a.c" the last slash is at 8,
        // which gives "Main/src". A path with no slash (-1) or only a leading one (0) has no
        // folder part and adds nothing.
        const int slash = m_common.m_repositoryFilePath.ReverseFind('/');
        if (slash > 0) rules.integrationRepositories.AddStringToList(m_common.m_repositoryFilePath.Left(slash));
    }
    return m_changelist->Settle(rules);
}

// A plain return from here leaves the dialog open with the user's entries intact; only
// QDialog::accept() and reject() close it. Each early exit below relies on that difference.
void CMOXCheckoutFilesDlg::accept() {
    if (!m_common.m_historyMode && (!m_common.m_fileList || m_common.m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXCheckoutNothingSelectedText), this, QMessageBox::Warning);
        return;
    }
    const CZQString comment = CZQStringFromQString(m_texteditComments->toPlainText().trimmed());
    // The length is measured after trimming both ends: 4096 passes and 4097 is refused, which
    // agrees with the message's "less than 4097".
    if (comment.GetLength() >= static_cast<uint32_t>(kCommentLimit)) {
        std::string text = kMOXCheckoutCommentTooLongText;
        text.replace(text.find("%d"), 2, std::to_string(kCommentLimit));
        VRMessageBox(CZQString::fromUTF8(text.c_str()), this, QMessageBox::Warning);
        m_texteditComments->setFocus();
        return;
    }
    // Only a historical version passes this on. The hook of a selection hands over an empty
    // mainline and leaves ProcessChangeListSelection() to derive one if it needs it.
    const CZQString mainline = MOXMainlineOf(m_common.m_historyMode ? m_common.m_repositoryFilePath
                                      : m_common.m_repositoryItem ? m_common.m_repositoryItem->m_repositoryPath
                                                         : CZQString());
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXConnectionScope connection(*doc);
    // The dialog stays open for the next try; in an outage already boxed
    // the status bar says why.
    if (!connection.IsConnected()) {
        MOXTellFailure(doc, this, CZQString(), doc->Comms()->ResultOf(connection.Status()));
        return;
    }
    g_fReportCopyErrors = g_fReportRenameErrors = true;
    // Preset to true because only CheckoutSelection() writes the real value. A historical version,
    // or a return from CheckoutFiles() before any run, must reach the status tests at the end and
    // not be taken for a run that stopped at its listing.
    m_checkoutStarted = true;
    m_changelistRefused = false;
    uint8_t status = kCmdStatusOK;
    // A historical version's target folder and its changelist come first;
    // a selection's come in the run, once its listing is in.
    // Without a local folder the run itself refuses (no working directory).
    if (m_common.m_historyMode && !m_common.m_defaultLocation.IsEmpty()) {
        status = CMOXDesktopTransfer::CreateDirHistorical(doc, this, m_common.m_defaultLocation);
        if (status != kCmdStatusOK) {
            // The outcome is read while still connected, and the connection is released before the
            // message box waits for the user.
            const CMOXResult made = doc->Comms()->ResultOf(status);
            connection.Release();
            MOXTellFailure(doc, this, CZQString(kMOXCheckoutErrorPrefix), made, g_ppixmapCheckOut);
            return;
        }
    }
    if (m_common.m_historyMode && !ProcessChangeListSelection(mainline)) return;
    CMOXCheckOutEventOptions options;
    options.SetComment(comment);
    options.m_exclusive = m_checkExclusiveCheckout->isChecked();
    options.m_forceFetch = m_checkForce->isChecked();
    options.m_recursive = m_checkRecursive->isChecked();
    options.m_writableFileOperation = ComboValue(m_comboWritableFiles, kMOXWritableFileTexts, 3);
    options.m_fileTimestamp = ComboValue(m_comboFileTimestamp, kMOXFileDateTexts, 3);
    CZQString errorText;
    {
        // The enclosing block ends the progress dialog's life before any of the result messages
        // below appear, so it cannot stand in their way.
        CMOXProgressDlg progress(this, CZQString("Checking Out Files..."), true, g_ppixmapCheckOut);
        progress.SetLabelText(CZQString("Getting Files..."));
        progress.m_transferDirection = CMOXCommsChannel::kReceiving;
        if (m_common.m_historyMode) {
            // A maximum of 1 also reaches ReportHistoricalFailure(), where it selects the single
            // OK button.
            progress.SetRange(0, 1);
            // As the get: one file's transfer is followed in bytes.
            progress.SetSingleFileMode(true);
            // Shown at once, as the folder and changelist questions are already answered. For a
            // selection they are still to come, so there the listingReady hook shows it.
            progress.show();
        }
        status = CheckoutFiles(progress, options, errorText);
        if (status == kCmdStatusOK) SendNewChangelistActions();
    }
    connection.Release();
    // Stopped before anything was checked out (the listing failed, a
    // folder question or the changelist step was cancelled): the dialog
    // stays open for the next try.
    if (!m_checkoutStarted) {
        // After a refused changelist step the dialog simply stays open; other early stops are
        // reported with their reason.
        if (!m_changelistRefused)
            MOXTellFailure(doc, this, CZQString(kMOXCheckoutErrorPrefix), CMOXResult::Of(status, errorText),
                           g_ppixmapCheckOut);
        return;
    }
    if (status == kCmdStatusCancelled) {
        // Cancelling also closes with QDialog::accept(), so the dialog's result alone does not
        // tell it from success. Callers have to ask GetCheckoutCancelled().
        m_checkoutCancelled = true;
        QDialog::accept();
        return;
    }
    if (status == kCmdStatusNoWorkingDirectory) {
        Warn(kMOXCheckoutNoWorkingDirectoryText, this);
        reject();
        return;
    }
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, ChangelistMainline(), m_changelist->m_chosenId);
    if (status != kCmdStatusOK) {
        MOXTellFailure(doc, this, CZQString(kMOXCheckoutErrorPrefix), CMOXResult::Of(status, errorText),
                       g_ppixmapCheckOut);
        reject();
        return;
    }
    QDialog::accept();
}

// Runs only after a successful check-out, with a chosen changelist and both action lists present.
// A failure here is shown but not returned: the files are already checked out, so accept() still
// closes the dialog as successful.
void CMOXCheckoutFilesDlg::SendNewChangelistActions() {
    CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
    CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
    if (m_changelist->m_chosenId == kMOXNoChangelist || !attach || !fix) return;
    // The attach actions are stamped with the chosen changelist's id just before sending; the
    // second list goes out as it is.
    for (uint32_t i = 1; i <= attach->GetCount(); ++i)
        if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->m_changelistID = m_changelist->m_chosenId;
    CMOXClientDoc* doc = GetClientDoc();
    uint8_t attachStatus = 0;
    CZQString attachError;
    const CMOXResult sent =
        doc->Comms()->ResultOf(doc->Comms()->AttachToBrindel(*attach, *fix, attachStatus, attachError, 0));
    if (sent.Ok()) return;
    CZQString prefix(kMOXCheckoutAttachFixFailedText);
    QtReplaceRenamableFieldCodesInCZQString(prefix, doc);
    MOXShowFailure(this, prefix, sent);
}

// Translates the form's options into those of the engine and picks the path: history mode first,
// then a selection, and kCmdStatusClientFailure when there is neither. An empty but existing list
// is a success with nothing done.
uint8_t CMOXCheckoutFilesDlg::CheckoutFiles(CMOXProgressDlg& progress, const CMOXCheckOutEventOptions& options,
                                            CZQString& errorText) {
    if (m_workingFolder.IsEmpty() && !m_common.m_flag) return kCmdStatusNoWorkingDirectory;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXDesktopCheckout checkout(&progress, doc, &progress);
    CMOXCheckoutOptions& run = checkout.options;
    run.branch = m_common.m_branch;
    run.comment = TrimmedRight(options.GetComment());
    run.exclusive = options.m_exclusive;
    run.force = options.m_forceFetch;
    // The combo index is cast straight to the enum, here and for the file policies below, so the
    // order of the form texts has to match the order of the enumerators.
    run.fileDate = static_cast<FileDate>(options.m_fileTimestamp);
    // The form offers one choice, and it governs all three cases: writable, modified and already
    // checked-out local files.
    checkout.policies.writable = checkout.policies.modified = checkout.policies.checkedOut =
        static_cast<WritableFileOperation>(options.m_writableFileOperation);
    uint8_t status = kCmdStatusOK;
    if (m_common.m_historyMode) {
        progress.SetLabelText(ZQShownName(m_common.m_repositoryFilePath));
        run.version = m_common.m_versionText;
        run.localDirectory = m_workingFolder;
        const int maximum = progress.Maximum();
        const CMOXResult& result = checkout.OneFile(m_common.m_repositoryFilePath, m_changelist->m_chosenId);
        status = result.status;
        errorText = result.text;
        // Returned as it is, because a cancel needs no question; other failures are put to the
        // user, whose answer replaces the status.
        if (status == kCmdStatusCancelled) return status;
        if (status != kCmdStatusOK) status = ReportHistoricalFailure(result, progress, maximum);
    } else if (m_common.m_fileList) {
        if (m_common.m_fileList->GetCount() == 0) return kCmdStatusOK;
        status = CheckoutSelection(progress, checkout, options.m_recursive, errorText);
    } else {
        return kCmdStatusClientFailure;
    }
    // Fills the bar after a failure too; only the early returns above leave it where it stood.
    progress.SetValue(progress.Maximum());
    return status;
}

// Prepares what is to be checked out, installs the hooks, runs the engine and then files the
// results under the changelist. The hooks and the list built here are locals that checkout only
// points to, so they must live until Run() returns, and checkout must not be run again with them
// later.
uint8_t CMOXCheckoutFilesDlg::CheckoutSelection(CMOXProgressDlg& progress, CMOXDesktopCheckout& checkout,
                                                bool recursive, CZQString& errorText) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXCheckoutOptions& run = checkout.options;
    const CMOXFileList& selection = *m_common.m_fileList;
    // A repository is listed by the run; selected files go as they stand,
    // after the item's entry, which names their folder.
    std::vector<CZQString> items;
    CMOXFileList listed;
    run.recursive = recursive;
    if (m_common.m_repositoryMode) {
        const CMOXFileListObj* first = selection.FetchMOXFileListObjAt(1);
        run.repository = first ? first->m_repositoryPath : CZQString();
        items.push_back(CZQString("/"));
        // Until the listing is in: the entry and one step more.
        progress.SetRange(0, 2);
    } else {
        if (m_common.m_repositoryItem) {
            // The working folder is set on a copy, so the dialog's own repository item keeps the
            // value it had.
            CMOXFileListObj* entry = m_common.m_repositoryItem->Clone();
            const CZQString folder = MOXRepositoryWorkingDir(*m_common.m_repositoryItem);
            if (!folder.IsEmpty()) entry->SetCheckoutWorkDir(folder);
            listed.AddMOXFileListObjToList(entry, false, false);
        }
        for (uint32_t i = 1; i <= selection.GetCount(); ++i)
            if (const CMOXFileListObj* item = selection.FetchMOXFileListObjAt(i))
                listed.AddMOXFileListObjToList(item->Clone(), false, false);
        run.listed = &listed;
        run.listedMainlineId = m_common.m_mainlineId;
        // The item's own entry is counted along with the files: an item and three selected files
        // give a range of 0 to 4.
        progress.SetRange(0, static_cast<int>(listed.GetCount()));
        // As the get: one file's transfer is followed in bytes, a list of
        // files counted.
        progress.SetSingleFileMode(listed.GetFileCount() == 1);
    }

    CMOXCheckoutHooks hooks;
    hooks.passOverOwnCheckouts = true;
    // A question asked while the progress is not yet shown comes first: the
    // progress dialog's own show timer is stopped, else it would show itself
    // during the question, modal over it, and leave the user only its Stop.
    const auto holdProgress = [&progress] {
        if (!progress.isVisible()) progress.reset();
    };
    // Every missing folder of the listing is asked about before anything is
    // checked out; a skipped (or cloaked) one is kept with the options.
    bool ask = true, anySkipped = false, saved = false;
    const bool silently = doc->GetUserOptions().GetAlwaysCreateLocalDir();
    hooks.askFolder = [&](const CZQString& folder, const CZQString& repository) {
        holdProgress();
        const uint32_t answer =
            CMOXDesktopTransfer::CreateDir(doc, this, folder, m_common.m_branch, repository, ask, silently,
                                                g_ppixmapGet);
        if (answer == CMOXCreateDirAnswer::kCancel) return CMOXFolderAnswer::kCancel;
        // Any answer other than cancel or skip means the folder is to be used, so a new kind of
        // answer would also count as create.
        if (answer != CMOXCreateDirAnswer::kSkip) return CMOXFolderAnswer::kCreate;
        anySkipped = true;
        return CMOXFolderAnswer::kSkip;
    };
    // Saves at most once per run. It is called when the listing is ready and again after Run(), so
    // that a folder skipped just before the user cancels at a later question is still remembered
    // even though listingReady was not reached.
    const auto saveSkipped = [&] {
        if (anySkipped && !saved) doc->SetSavedOptions(nullptr);
        saved = true;
    };
    // The listing in: the bar counts its entries and one step more, the
    // changelist is settled, and the progress shows.
    hooks.listingReady = [&](const CMOXFileList& listing) {
        saveSkipped();
        if (m_common.m_repositoryMode) {
            progress.SetRange(0, static_cast<int>(listing.GetCount()) + 1);
            progress.SetSingleFileMode(listing.GetFileCount() == 1);
        }
        // The changelist step may put up questions of its own, so the progress is held back again
        // until it has been settled.
        holdProgress();
        if (!ProcessChangeListSelection(CZQString(), &listing)) {
            m_changelistRefused = true;
            return false;
        }
        progress.show();
        return true;
    };
    checkout.hooks = &hooks;
    const CMOXResult& result = checkout.Run(items);
    uint8_t status = result.status;
    errorText = result.text;
    // Undone whatever the status is, ahead of the early return below and before anything joins a
    // changelist.
    if (!checkout.CancelledBundle().empty())
        MOXDesktopUndoCheckouts(&progress, doc, checkout.CancelledBundle(), run.listedMainlineId);
    saveSkipped();
    // Tells accept() whether the run got under way. If not, the status and text go back unchanged,
    // and there is nothing to add to a changelist.
    m_checkoutStarted = hooks.started;
    if (!m_checkoutStarted) return status;

    // Every file checked out joins the chosen changelist, in one call; so
    // do those of a run that went on past files the server refused (the
    // run is still reported as failed for them).
    const uint32_t changelistId = m_changelist->m_chosenId;
    const std::vector<CMOXTransferEvent>& checkedOut = checkout.CheckedOut();
    // A cancelled run qualifies as well: if 20 of 50 files are out when the user stops, those 20
    // join the changelist and the status stays cancelled.
    const bool wentOn = status == kCmdStatusOK || status == kCmdStatusCancelled || checkout.OnlyFilesRefused();
    if (changelistId != kMOXNoChangelist && wentOn && !checkedOut.empty()) {
        const CMOXResult added = CMOXDesktopCheckout::AddToChangelist(doc, run, checkedOut, changelistId);
        if (!added.Ok()) {
            CZQString why = added.text;
            if (why.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(added.status, why);
            errorText = CZQString(kMOXCheckoutAddToChangelistPrefix);
            errorText += why;
            // A failed add replaces the run's own status and text, even those of a cancelled or
            // partly refused run, so accept() reports the changelist error.
            status = added.status;
        }
    }
    return status;
}

uint8_t CMOXCheckoutFilesDlg::ReportHistoricalFailure(const CMOXResult& result, CMOXProgressDlg& progress,
                                                      int maximum) {
    CZQString text;
    if (result.status == kCmdStatusErrorCopyingFiles) {
        const int slash = m_common.m_repositoryFilePath.ReverseFind('/');
        CZQString localPath = m_workingFolder;
        if (localPath.Right(1) != "/") localPath += "/";
        // Joins the local folder and the bare file name: "Main/src/a.c" has length 12 and its last
        // slash at 8, so Mid(9, 3) yields "a.c". Without a slash the position is -1, and the whole
        // path is taken as the name.
        localPath += m_common.m_repositoryFilePath.Mid(slash + 1, static_cast<int>(m_common.m_repositoryFilePath.GetLength()) - slash - 1);
        // access() also fails when the file does not exist, so a missing local copy gets the
        // denied text as well.
        const bool writable = ::access(localPath.GetSafeStringPtr(), W_OK) == 0;
        text = WithPath(writable ? kMOXCheckoutCopyFailedText : kMOXCheckoutCopyDeniedText, m_common.m_repositoryFilePath);
    } else {
        text = CMOXDesktopCheckout::RefusalText(result.status, m_common.m_repositoryFilePath, result.text);
    }
    std::vector<CVRMessageBox::ButtonId> buttons = {CVRMessageBox::MBOK};
    if (maximum > 1) buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
    // Skip, skip all and OK all come back as success: the user has already seen the failure, and
    // accept() then closes without a second message.
    return CMOXDesktopPrompt::Ask(&progress, text, buttons) == CVRMessageBox::MBCancel ? kCmdStatusCancelled : kCmdStatusOK;
}

// Builds the displayed file list anew for each new size. The null test covers a resize that
// arrives before the form has created its field.
void CMOXCheckoutFilesDlg::resizeEvent(QResizeEvent* event) {
    CVRCheckoutFilesDlg::resizeEvent(event);
    if (m_editFiles) m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
}
