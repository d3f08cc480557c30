// Check-out, check-in and undo check-out for a host: the local paths become
// a server file list, the desktop client's engine for the operation runs
// over it, each failed file becomes one line for the host, each file's
// status goes back to the caller, and a successful run links its work to
// tracker items and shows the pending changelists when the host asks.
#include "integration/operations/CCommandAndControl_zazo.h"

#include <QProgressDialog>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/operations/ZazoCheckinGroups.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"

namespace {

constexpr uint8_t kOK = 0;
constexpr uint8_t kAlreadyCheckedOut = 52;
constexpr uint8_t kNotCheckedOut = 53;
constexpr uint8_t kNoContext = 71;
constexpr uint8_t kCancelled = 76;
constexpr uint8_t kAlreadyInPendingChangelist = 214;
const char* const kCheckinErrorPrefix = "Error checking in files: ";
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

const char* const kIssueTrackerHost = "Corvane BrindelPro";

using zazocheckin::BranchOfItem;
using zazocheckin::HostFolders;
using zazocheckin::LocalFolderOf;


// The web editor keeps its metadata reader from one call to the next.
bool KeepsMetadataReader(const CConnectionContext* context) {
    return ZazoHostName::Contains(context->GetCallerApp(), "4.0 [en]");
}

CZQString ServerPathOf(const CMOXFileListObj& item) {
    CZQString path(item.m_repositoryPath);
    path += "/";
    path += item.m_name;
    return path;
}

void FreeList(CMOXFileList* list) {
    if (!list) return;
    list->EmptyListAndDeleteContents();
    delete list;
}

// The event options record of an option set, or a default one the call
// owns while the set's own is not valid.
template <class Record>
class RunRecord {
public:
    RunRecord(bool valid, Record* own) {
        if (valid && own) {
            m_record = own;
        } else {
            m_default.reset(new Record());
            m_record = m_default.get();
        }
    }
    Record& operator*() const { return *m_record; }
    Record* operator->() const { return m_record; }

private:
    Record* m_record = nullptr;
    std::unique_ptr<Record> m_default;
};

// The host's statuses of one run: every entry appended to the caller's
// array when one was given; each failure but the ones that say the state
// already holds reported for its item, with the text of its own refusal.
void ReportStatuses(CConnectionContext* context, const CMOXFileList& files, const CAdvDynamicArray& statuses,
                    const std::vector<CMOXResult>& perItem, CFileActionError::Action action, uint8_t skipped,
                    CAdvDynamicArray* out) {
    for (uint32_t i = 1; i <= statuses.GetCount(); ++i) {
        const uint32_t entry = statuses.GetUInt32At(i);
        const CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        const CZQString text = i <= perItem.size() ? perItem[i - 1].text : CZQString();
        if (item && entry != kOK && entry != skipped)
            CFileActionError::ReportError(context, text, ServerPathOf(*item), action, static_cast<uint8_t>(entry));
        if (out) out->AddUInt32(entry);
    }
}

// The check-out engine places each file in the folder of the repository
// entry before it: a list of files alone (a server listing of host paths)
// gets an entry ahead of each run of files of one repository, carrying the
// files' working directory, with the branch list kept one entry per item.
void AddRepositoryEntries(CMOXFileList& files, CZQStringList& branches,
                          const std::map<std::string, CZQString>& hostFolders) {
    CMOXFileList out;
    CZQStringList outBranches;
    const CMOXFileListObj* previous = nullptr;
    const uint32_t count = files.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        if (!item) continue;
        const CZQString* branch = branches.GetStringAt(i <= branches.GetCount() ? i : branches.GetCount());
        const CZQString itemBranch = branch ? *branch : CZQString();
        const CZQString folder = item->IsFile() ? LocalFolderOf(*item, hostFolders) : CZQString();
        const bool newRun = !previous || (previous->IsFile() && (!(previous->m_repositoryPath == item->m_repositoryPath) ||
                                                                 !(LocalFolderOf(*previous, hostFolders) == folder)));
        if (item->IsFile() && newRun) {
            auto* entry = new CMOXFileListObj();
            entry->m_flags = CMOXFileListObj::kFlagRepository;
            entry->m_repositoryPath = item->m_repositoryPath;
            if (!folder.IsEmpty()) entry->SetCheckoutWorkDir(folder);
            out.AddMOXFileListObjToList(entry, false, false);
            outBranches.AddStringToList(itemBranch);
        }
        out.AddMOXFileListObjToList(item->Clone(), false, false);
        outBranches.AddStringToList(itemBranch);
        previous = item;
    }
    files.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= out.GetCount(); ++i)
        files.AddMOXFileListObjToList(out.FetchMOXFileListObjAt(i), false, false);
    out.Clear();  // the items are files' now
    branches.EmptyListAndDeleteContents();
    branches.AddStringListToList(outBranches);
    outBranches.EmptyListAndDeleteContents();
}

}  // namespace

// The pending changelists a host asked to see after its work; the local
// files that changelists committed there changed are handed to the host.
static void ShowPendingChangelists(CCommandAndControl_zazo& operations, CConnectionContext* context, QWidget* parent,
                                   const CZQString& mainline, uint32_t changelistId) {
    CMOXChangelistsDlg dialog(&context->GetDocument(), mainline, parent, kNoChangelist, false, false, CZQString());
    dialog.updateSelection(changelistId);
    dialog.exec();
    if (CMOXChangelistsPane* pane = dialog.GetPane())
        if (const CMOXChangelistList* committed = pane->GetRecentlyCommitedChangelists())
            operations.UpdateChangedFilesList(context, *committed);
}

uint8_t CCommandAndControl_zazo::CheckoutFiles(CConnectionContext* context, QWidget* parent,
                                               CZazoCheckoutOptions& options, const CZQStringList& localPaths,
                                               bool /*unused*/, CAdvDynamicArray* statuses,
                                               CMOXAttachActionList* attachActions,
                                               CMOXFixDefectActionList* fixActions) {
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ZazoFinishWithResult(context, status, context->ResultOf(status));
    CMOXClientDoc& doc = context->GetDocument();

    CZQStringList branches;
    CMOXFileList* files = nullptr;
    CZQString listText;
    std::map<std::string, CZQString> hostFolders;
    // How the run ended, its text taken as each step returned.
    CMOXResult outcome;
    if (options.GetHostOptionBits() & 0x1) {
        files = new CMOXFileList();
        ProcessLocalPathList(context, parent, localPaths, &options, branches, *files, listText);
    } else {
        CZQStringList serverPaths, resolvedPaths;
        ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, branches, nullptr, &serverPaths,
                             nullptr, &resolvedPaths, nullptr, true);
        hostFolders = HostFolders(serverPaths, resolvedPaths);
        const CZQString* first = branches.GetStringAt(1);
        status = FetchFileListForBranch(context, first ? *first : CZQString(), serverPaths, files, listText, 1, false,
                                        false, CZQString(), false, nullptr, 0);
        outcome = context->ResultOf(status);
        serverPaths.EmptyListAndDeleteContents();
        resolvedPaths.EmptyListAndDeleteContents();
    }

    if (status == kOK && files && files->GetCount() > 0) {
        const uint32_t listed = files->GetCount();
        AddRepositoryEntries(*files, branches, hostFolders);
        CMOXProgressDlg progress(parent, CZQString("Checking Out Files..."), false, g_ppixmapRemoveFiles);
        progress.setAutoClose(false);
        if (localPaths.GetCount() >= 2) {
            progress.SetRange(0, static_cast<int>(localPaths.GetCount()));
            progress.show();
        } else if (listed >= 2) {
            progress.SetRange(0, static_cast<int>(listed));
            progress.show();
        } else {
            progress.hide();
        }
        RunRecord<CMOXCheckOutEventOptions> record(options.IsValid(), options.GetCheckOutOptions());
        // The host's answers, kept for its next call: ask before making a
        // missing folder; report files locked by another user; report files
        // already checked out.
        bool askCreateFolder = options.GetInActionAnswer(0);
        bool reportLocked = options.GetInActionAnswer(1);
        bool reportAlreadyCheckedOut = options.GetInActionAnswer(2);
        WritableFileOperation writable = static_cast<WritableFileOperation>(options.GetWritableFilesAnswer());
        std::vector<uint8_t> run;
        std::vector<CMOXResult> perFile;  // a refused file's own text with its status
        CZQString errorText;
        status = MOXDesktopCheckOutItems(parent, &doc, progress, branches, files, *record, listText,
                                         errorText, options.GetChangelistID(), CZQString(), &askCreateFolder,
                                         &reportLocked, &reportAlreadyCheckedOut, &writable, &run, &perFile,
                                         options.GetCancelAllowed(), false);
        // The run's own text: every failure it met, as they came.
        outcome = CMOXResult::Of(status, errorText);
        // The host's later questions for the last error read the run's text too.
        if (status != kOK && !errorText.IsEmpty()) doc.Comms()->SetLastErrorMessage(errorText);
        options.SetInActionAnswer(0, askCreateFolder);
        options.SetInActionAnswer(1, reportLocked);
        options.SetInActionAnswer(2, reportAlreadyCheckedOut);
        options.SetWritableFilesAnswer(writable);
        if (!KeepsMetadataReader(context)) {
            delete m_cachedHiddenFile;
            m_cachedHiddenFile = nullptr;
        }
        // One status per file, in list order.
        uint32_t next = 0;
        for (uint32_t i = 1; i <= files->GetCount() && next < run.size(); ++i) {
            const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
            if (!item || item->IsRepository()) continue;
            const CZQString text = next < perFile.size() ? perFile[next].text : CZQString();
            const uint8_t entry = run[next++];
            // Each refused file with the server's text of its own refusal.
            if (entry != kOK && entry != kAlreadyCheckedOut)
                CFileActionError::ReportError(context, text, ServerPathOf(*item), CFileActionError::FileCheckout,
                                              entry);
            if (statuses) statuses->AddUInt32(entry);
        }
        progress.SetValue(progress.Maximum());
        progress.close();
    }
    FreeList(files);
    files = nullptr;
    branches.EmptyListAndDeleteContents();

    connection.Release();
    status = ZazoFinishWithResult(context, status, outcome);
    if (status == kOK) {
        if (attachActions) ProcessChangelistAttachToDefect(context, options.GetChangelistID(), attachActions, fixActions);
        if (options.GetShowPendingChangelists()) {
            CZQString mainline, branch;
            const CZQString& host = context->GetCallerApp();
            const bool firstPathOnly = (options.GetHostOptionBits() & 0x1) &&
                                       (ZazoHostName::Equals(host, "Windows Shell Integration") ||
                                        ZazoHostName::Equals(host, "Mac OS X Finder Integration"));
            if (firstPathOnly && localPaths.GetCount() > 0)
                DetermineMainlineBranch(context, *localPaths.GetStringAt(1), mainline, branch);
            else
                DetermineMainlineBranch(context, localPaths, mainline, branch);
            ShowPendingChangelists(*this, context, parent, mainline, options.GetChangelistID());
        }
    }
    return status;
}

uint8_t CCommandAndControl_zazo::ListCheckinFiles(CConnectionContext* context, QWidget* parent,
                                                  CZazoCheckinOptions& options, const CZQStringList& localPaths,
                                                  zazocheckin::Listing& listing) {
    CZQString listText;
    if (options.GetHostOptionBits() & 0x1) {
        listing.files.reset(new CMOXFileList());
        ProcessLocalPathList(context, parent, localPaths, &options, listing.branches, *listing.files, listText);
        return kOK;
    }
    CZQStringList serverPaths, resolvedPaths;
    ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, listing.branches, nullptr, &serverPaths,
                         nullptr, &resolvedPaths, nullptr, true);
    listing.hostFolders = HostFolders(serverPaths, resolvedPaths);
    const CZQString* first = listing.branches.GetStringAt(1);
    CMOXFileList* files = nullptr;
    const uint8_t status = FetchFileListForBranch(context, first ? *first : CZQString(), serverPaths, files,
                                                  listText, 0, true, false, CZQString(), false, nullptr, 0);
    listing.files.reset(files);
    listing.listed = context->ResultOf(status);
    serverPaths.EmptyListAndDeleteContents();
    resolvedPaths.EmptyListAndDeleteContents();
    return status;
}

CMOXResult CCommandAndControl_zazo::CheckinListing(CConnectionContext* context, QWidget* parent,
                                                   CZazoCheckinOptions& options, const CZQString& mainline,
                                                   uint32_t pathCount, zazocheckin::Listing& listing,
                                                   CAdvDynamicArray* statuses, CZQStringList* newVersions) {
    CMOXClientDoc& doc = context->GetDocument();
    CMOXFileList& files = *listing.files;
    // The issue links: asked for in the attach dialog, or the ones the
    // host stored in the option set.
    CMOXAttachActionList chosenAttach;
    CMOXFixDefectActionList chosenFix;
    CMOXExternalIssueAttachmentList chosenExternal;
    const bool prompt = options.GetPromptForIntegration();
    if (prompt && (doc.IsVUDurIntegrationEnabled() ||
                   (doc.IsExternalIssuePluginActive() &&
                    !ZazoHostName::ContainsExact(context->GetCallerApp(), kIssueTrackerHost)))) {
        CMOXAttachToBrindelDlg dialog(&doc, parent, BranchOfItem(listing.branches, 1), &files, chosenAttach,
                                      chosenFix, chosenExternal);
        CenterQtDialog(&dialog, 150, 250);
        dialog.exec();
    }
    const CMOXAttachActionList& attach = prompt ? chosenAttach : options.GetAttachActionList();
    const CMOXFixDefectActionList& fix = prompt ? chosenFix : options.GetFixDefectActionList();
    CMOXExternalIssueAttachmentList external;
    external.CopyFrom(prompt ? &chosenExternal : &options.GetExternalIssueAttachmentList());

    CMOXProgressDlg progress(parent, CZQString("Checking In files"), false, g_ppixmapCheckIn);
    progress.SetRange(0, static_cast<int>(pathCount));
    progress.setAutoClose(false);

    RunRecord<CMOXCheckInEventOptions> record(options.IsValid(), options.GetCheckInOptions());
    CMOXDesktopCheckin checkin(parent, &doc, &progress);
    checkin.options = zazocheckin::EngineOptions(doc, *record, mainline, parent, options.GetCancelAllowed());
    checkin.options.linkedByCaller = options.GetLinkedByCaller();
    if (attach.GetCount() > 0) checkin.options.attachActions = &attach;
    if (external.GetCount() > 0) checkin.options.externalAttachments = &external;
    checkin.changelistId = options.GetChangelistID();
    checkin.applyCommentsToAll = options.GetApplyCommentToAll();
    checkin.fixActions = &fix;
    // The host's answers, kept for its next call: ask about a file
    // missing locally; warn about a file checked out to another folder;
    // check such a file in from the folder it is in now.
    bool askMissing = options.GetInActionAnswer(0);
    CMOXCheckoutPlaceAnswers place;
    place.askFolder = options.GetInActionAnswer(1);
    place.fromThisFolder = options.GetInActionAnswer(2);
    place.askComputer =
        doc.GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInWarnForDiffCheckout);
    place.fromThisComputer = !place.askComputer;
    checkin.options.placeAnswers = &place;
    checkin.askMissing = &askMissing;
    checkin.cancelAllowed = options.GetCancelAllowed();

    std::vector<CMOXCheckinFileResult> perFile;
    const CMOXResult checkedIn =
        zazocheckin::CheckinListedFiles(checkin, doc, files, listing.branches, listing.hostFolders, perFile);
    options.SetInActionAnswer(0, askMissing);
    options.SetInActionAnswer(1, place.askFolder);
    options.SetInActionAnswer(2, place.fromThisFolder);
    if (progress.WasCancelled() || progress.isHidden())
        progress.reset();
    else
        progress.SetValue(progress.Maximum());

    if (!checkedIn.Ok())
        CFileActionError::ReportError(context, checkedIn.text, CZQString(), CFileActionError::FileCheckin,
                                      checkedIn.status);
    if (newVersions) newVersions->EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXCheckinFileResult& file = perFile[i - 1];
        const uint32_t entry = file.status;
        const CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        const CZQString version = entry == kOK ? file.version : CZQString();
        if (entry != kOK) {
            // A refused file with the server's text of its own refusal,
            // else the run's.
            if (item)
                CFileActionError::ReportError(context, file.text.IsEmpty() ? checkedIn.text : file.text,
                                              ServerPathOf(*item), CFileActionError::FileCheckin,
                                              static_cast<uint8_t>(entry));
        } else if (!version.IsEmpty()) {
            CZQString line("New Version=");
            line += version;
            context->WriteToTextOut(line, kZazoTextInformation);
        }
        if (statuses) statuses->AddUInt32(entry);
        if (newVersions) newVersions->AddStringToList(version);
    }
    progress.SetValue(progress.Maximum());
    progress.close();
    chosenAttach.EmptyListAndDeleteContents();
    external.EmptyListAndDeleteContents();
    chosenExternal.EmptyListAndDeleteContents();
    return checkedIn;
}

uint8_t CCommandAndControl_zazo::CheckinFiles(CConnectionContext* context, QWidget* parent,
                                              CZazoCheckinOptions& options, const CZQString& mainline,
                                              const CZQStringList& localPaths, CAdvDynamicArray* statuses,
                                              CMOXAttachActionList* attachActions,
                                              CMOXFixDefectActionList* fixActions) {
    if (!context) return kNoContext;
    // The comment asked for below is the check-in's even when the host's
    // option set is of another kind.
    CZazoRunRecord runRecord(options, kEventOptionsCheckIn);
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) {
        const CMOXResult connected = context->ResultOf(status);
        status = ZazoFinishWithResult(context, status, connected);
        if (status == kAlreadyInPendingChangelist)
            MOXShowFailure(parent, CZQString(kCheckinErrorPrefix), CMOXResult::Of(status, connected.text),
                           g_ppixmapCheckIn);
        return status;
    }
    CMOXClientDoc& doc = context->GetDocument();
    if (PromptForComments(parent, &doc, CFileActionError::FileCheckin, options, mainline) == kCancelled)
        return kCancelled;

    // How the check-in ended, its text taken as each step returned.
    CMOXResult checkedIn;
    {
        zazocheckin::Listing listing;
        status = ListCheckinFiles(context, parent, options, localPaths, listing);
        checkedIn = listing.listed;
        if (status == kOK && listing.files && listing.files->GetCount() > 0) {
            checkedIn = CheckinListing(context, parent, options, mainline, localPaths.GetCount(), listing,
                                       statuses, nullptr);
            status = checkedIn.status;
        }
    }

    if (status == kOK) {
        if (attachActions) ProcessChangelistAttachToDefect(context, options.GetChangelistID(), attachActions, fixActions);
        if (options.GetShowPendingChangelists())
            ShowPendingChangelists(*this, context, parent, mainline, options.GetChangelistID());
    }
    connection.Release();
    status = ZazoFinishWithResult(context, status, checkedIn);
    // The one box of the operation: the item is in a pending changelist.
    if (status == kAlreadyInPendingChangelist)
        MOXShowFailure(parent, CZQString(kCheckinErrorPrefix), CMOXResult::Of(status, checkedIn.text),
                       g_ppixmapCheckIn);
    return status;
}

uint8_t CCommandAndControl_zazo::UncheckoutFiles(CConnectionContext* context, QWidget* parent,
                                                 CZazoUndoCheckoutOptions& options, const CZQStringList& localPaths,
                                                 CAdvDynamicArray* statuses) {
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ZazoFinishWithResult(context, status, context->ResultOf(status));
    CMOXClientDoc& doc = context->GetDocument();
    // How the undo ended, its text taken as each step returned.
    CMOXResult undone;

    CZQStringList branches;
    CMOXFileList* files = nullptr;
    CZQString listText;
    if ((options.GetHostOptionBits() & 0x1) &&
        !ZazoHostName::ContainsExact(context->GetCallerApp(), kIssueTrackerHost)) {
        files = new CMOXFileList();
        ProcessLocalPathList(context, parent, localPaths, &options, branches, *files, listText);
    } else {
        CZQStringList serverPaths;
        ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, branches, nullptr, &serverPaths,
                             nullptr, nullptr, nullptr, true);
        const CZQString* first = branches.GetStringAt(1);
        status = FetchFileListForBranch(context, first ? *first : CZQString(), serverPaths, files, listText, 0, true,
                                        false, CZQString(), false, nullptr, 0);
        undone = context->ResultOf(status);
        serverPaths.EmptyListAndDeleteContents();
    }

    if (status == kOK && files && files->GetCount() > 0) {
        // The listing names every file's working directory; the undo engine
        // takes a working directory on an item as a sign of another place
        // than the one the file was checked out to, and asks. The same
        // folder is no other place.
        for (uint32_t i = 1; i <= files->GetCount(); ++i) {
            CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
            const CZQString* folder = item ? item->GetCheckoutWorkDir() : nullptr;
            if (folder && NormaliseFolder(*folder) == NormaliseFolder(item->m_checkoutLocation))
                item->ClearCheckoutWorkDir();
        }
        CMOXUndoCheckoutDlg dialog(&doc, BranchOfItem(branches, 1), parent);
        dialog.SetFilesToRetrieve(files, true);
        files = nullptr;  // the dialog's now
        if (!dialog.BuildFinalFileList(parent)) {
            status = kCancelled;
            undone = CMOXResult::Of(status);
        } else {
            RunRecord<CMOXUndoCheckOutEventOptions> record(options.IsValid(), options.GetUndoCheckOutOptions());
            bool firstAnswer = options.GetInActionAnswer(0);
            bool secondAnswer = options.GetInActionAnswer(1);
            WritableFileOperation localAnswer = static_cast<WritableFileOperation>(options.GetLocalFileAnswer());
            CAdvDynamicArray run;
            std::vector<CMOXResult> perFile;  // a refused file's own text with its status
            // The undo works on the dialog's final list, which the dialog keeps.
            auto* finalList = const_cast<CMOXFileList*>(dialog.GetFiles());
            status = MOXDesktopUndoCheckout(
                parent, &doc, branches, finalList, m_cachedHiddenFile, dialog.GetMainlineId(),
                static_cast<FileOverwriteOperation>(record->m_localFileOption), record->m_secondFlag, true, true,
                &firstAnswer, &secondAnswer, options.GetCancelAllowed(), &run, &localAnswer,
                dialog.GetRemoveFromChangelist(), &perFile);
            undone = context->ResultOf(status);
            options.SetInActionAnswer(0, firstAnswer);
            options.SetInActionAnswer(1, secondAnswer);
            options.SetLocalFileAnswer(localAnswer);
            if (!KeepsMetadataReader(context)) {
                delete m_cachedHiddenFile;
                m_cachedHiddenFile = nullptr;
            }
            if (finalList)
                ReportStatuses(context, *finalList, run, perFile, CFileActionError::FileUncheckout, kNotCheckedOut,
                               statuses);
        }
        dialog.close();
    }
    FreeList(files);
    branches.EmptyListAndDeleteContents();
    return ZazoFinishWithResult(context, status, undone);
}
