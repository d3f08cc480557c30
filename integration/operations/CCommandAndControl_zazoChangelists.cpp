// Changelists and issue links: the issue tracker's add-in checks files in
// linked to an item, attaches an item to changelists, asks whether a
// changelist is committed, commits, shows, detaches and gets one; the other
// hosts stamp changelist ids on pending links and learn which local files a
// committed changelist changed.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/StringUtils.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/CMOXDesktopGet.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/dialogs/CZazoSelectChangelistDlg.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "integration/operations/ZazoCheckinGroups.h"
#include "integration/operations/ZazoIssueLinkText.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDetachAction.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"

namespace {

// Stands for no changelist at all. The working folder lookup passes the same all-ones value as the
// branch id when there is no branch tree to ask.
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;
// Returned by the commit when the fetch succeeded but the last changelist tried was not committed,
// or the list held none. It keeps that case apart from 0, which means committed.
constexpr uint8_t kNothingCommitted = 255;
// The answer of the comment prompt that ends the check-in before a file is listed or sent.
constexpr uint8_t kCancelled = 76;
// Every entry point that returns a status gives this for a null context, before it tries to
// connect. The file lookup also reports it when there is no comms object.
constexpr uint8_t kNoContext = 71;
// Outcome of a committed changelist's remove event: there is no version to bring, so the get
// records this status and goes on to the next event.
constexpr uint8_t kFileRemoved = 6;

const char* const kIssueTrackerHost = "Corvane BrindelPro";

// Decided by the calling application's name alone. The answer gates the building of links and
// detach actions, and is also passed on as a flag to the attach and detach calls.
bool IsIssueTrackerFamily(CConnectionContext* context) {
    return ZazoHostName::ContainsExact(context->GetCallerApp(), kIssueTrackerHost);
}

// The failed step's own text goes to the host.
uint8_t ErrorEpilogue(CConnectionContext* context, const CMOXResult& result) {
    // The status is passed both by itself and inside the result, so the number returned and the
    // text reported come from the same step.
    return ZazoFinishWithResult(context, result.status, result);
}

// A connect that failed, with the connect's text.
uint8_t ConnectFailed(CConnectionContext* context, uint8_t status) {
    return ErrorEpilogue(context, context->ResultOf(status));
}

// Joins with exactly one slash and does not trim, so "Main/src" and "a.cpp" give "Main/src/a.cpp",
// while a repository that ends in a slash would give two.
CZQString RepositoryPath(const CZQString& repository, const CZQString& name) {
    CZQString path(repository);
    path += "/";
    path += name;
    return path;
}

// Frees an owning list the comms layer or a fetch step handed over, with
// the records it holds.
struct ListDeleter {
    // A template, so that one deleter serves both the changelist list and the file list.
    template <class List>
    void operator()(List* list) const {
        if (!list) return;
        // The records must go while the list still exists to reach them; the delete that follows
        // releases the list object.
        list->EmptyListAndDeleteContents();
        delete list;
    }
};
using OwnedChangelists = std::unique_ptr<CMOXChangelistList, ListDeleter>;
using OwnedFileList = std::unique_ptr<CMOXFileList, ListDeleter>;

// This computer's working folder of the action's repository on its branch
// (the branch unknown without the document's branch tree).
bool WorkingFolderOf(CMOXClientDoc& doc, const CMOXChangelistEvent& event, CZQString& folder) {
    // The folder is only meaningful when this returns true. Without a client cache the parameter
    // is left as the caller passed it.
    CMOXClientCacheManager* cache = doc.ClientCache();
    if (!cache) return false;
    CMOXBranchTreeModel* model = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    const uint32_t branchId =
        model ? model->FindBranchIDByName(event.m_branch, event.m_repository) : kNoChangelist;
    // A lookup that succeeds with an empty folder counts as none. Otherwise callers would append
    // "/" and the name to nothing and end up with a path at the root.
    return cache->GetLocalWorkingDirectory(event.m_repository, false, branchId, folder) && !folder.IsEmpty();
}

// Where an add or check-in action's file goes on this computer: the local
// path it was recorded with when it was recorded here; another computer's
// path means nothing here, so the file goes to this computer's working
// folder of its repository instead (empty without one: nothing is fetched).
CZQString LocalPathHere(CMOXClientDoc& doc, const CMOXChangelist& changelist,
                        const CMOXChangelistEvent& event, const CZQString& recorded) {
    // The computer named on the event wins; the changelist's own computer is used only when the
    // event names none.
    const CZQString& madeOn = event.m_computer.IsEmpty() ? changelist.m_computer : event.m_computer;
    CMOXComms* comms = doc.Comms();
    // All conditions must hold before the recorded path is trusted to mean this computer. If
    // either the recording computer or this one's description cannot be had, the path is rebuilt
    // from the working folder.
    if (!recorded.IsEmpty() && comms && !madeOn.IsEmpty() &&
        madeOn.Compare(comms->GetClientDescription(), true) == 0)
        return recorded;
    // With a working folder of D:/work and an event named a.cpp, the result is D:/work/a.cpp,
    // whatever path the other computer had recorded.
    CZQString folder;
    if (!WorkingFolderOf(doc, event, folder)) return CZQString();
    folder += "/";
    folder += event.m_name;
    return folder;
}

// One link per listed file to the host's item, each naming the file by its
// qualified name on the first branch.
void LinkEachFile(const CMOXFileList& files, const CZQStringList& branches, const CZQString& serverAddress, int port,
                  const CZQString& databaseName, int32_t firstItemId, uint32_t secondItemId,
                  const CZQString& details, uint32_t itemType, CMOXAttachActionList& links) {
    // Filled once before the loop and assigned to each action, so all links of one check-in name
    // the same database. The database name serves as the connection name too.
    CMOXZQDatabaseConfiguration database;
    database.SetZQServerIP(serverAddress);
    database.SetZQServerPort(port);
    database.SetConnectionName(databaseName);
    database.SetZQDatabaseName(databaseName);
    // These lists count from 1, so this is the first entry. It may be null, in which case the
    // qualified names are built with an empty branch.
    const CZQString* firstBranch = branches.GetStringAt(1);
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        if (!item) continue;
        // The list keeps the raw pointer, so whoever owns the list must call
        // EmptyListAndDeleteContents on it. The check-in does so once the lent links have been
        // taken back.
        auto* action = new CMOXAttachAction();
        action->m_trackerDatabase = database;
        ConstructTavrinToVIZor5QualifiedFilename(firstBranch ? *firstBranch : CZQString(), item->m_repositoryPath,
                                                 item->m_name, action->m_qualifiedFileName);
        action->m_itemKind = itemType;
        // The first id is the item's number and the second its record id. The detach action takes
        // its two numbers in the same order.
        action->m_itemNumber = firstItemId;
        action->m_itemRecordID = secondItemId;
        action->m_comment = details;
        links.AddAttachActionToList(action);
    }
}

// Lends the check-in options the operation's links for one run (and no
// attach dialog or fixes of the set's own); restores the set afterwards.
class LentCheckinLinks {
public:
    // The set's own prompt flag, attach links and fixes are saved before any of them is
    // overwritten. The operation's links then replace the set's, so an empty operation list means
    // that the check-in carries no links at all.
    LentCheckinLinks(CZazoCheckinOptions& options, const CMOXAttachActionList& attachActions)
        : m_options(options),
          m_prompt(options.GetPromptForIntegration()) {
        m_attach.CopyFrom(options.GetAttachActionList());
        options.GetFixDefectActionList().Clone(m_fix);
        options.SetPromptForIntegration(false);
        options.SetAttachActionList(attachActions);
        options.SetFixDefectActionList(CMOXFixDefectActionList());
        options.SetLinkedByCaller(true);
    }
    // Restoring in the destructor covers each way out of the check-in, an exception included. The
    // saved links are emptied last, after the option set has been given them back.
    ~LentCheckinLinks() {
        m_options.SetLinkedByCaller(false);
        m_options.SetPromptForIntegration(m_prompt);
        m_options.SetAttachActionList(m_attach);
        m_options.SetFixDefectActionList(m_fix);
        m_attach.EmptyListAndDeleteContents();
    }
    // A copy would restore the same option set a second time when it is destroyed, so copying is
    // ruled out.
    LentCheckinLinks(const LentCheckinLinks&) = delete;
    LentCheckinLinks& operator=(const LentCheckinLinks&) = delete;

private:
    CZazoCheckinOptions& m_options;
    bool m_prompt;
    CMOXAttachActionList m_attach;
    CMOXFixDefectActionList m_fix;
};

}  // namespace

// Takes ownership of both lists, whatever the other arguments are: with a null context or no
// changelist id nothing is sent, but the lists are still freed. Callers must not touch either list
// afterwards.
void CCommandAndControl_zazo::ProcessChangelistAttachToDefect(CConnectionContext* context,
                                                              uint32_t changelistId,
                                                              CMOXAttachActionList* attachActions,
                                                              CMOXFixDefectActionList* fixActions) {
    std::unique_ptr<CMOXAttachActionList> attach(attachActions);
    std::unique_ptr<CMOXFixDefectActionList> fix(fixActions);
    if (context && changelistId != kNoChangelist && attach && fix) {
        // The links were made before the changelist had an id. Each must carry it before the
        // pending attachments are processed, or it would not say which changelist it belongs to.
        for (uint32_t i = 1; i <= attach->GetCount(); ++i)
            if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->SetChangelistID(changelistId);
        context->GetDocument().ProcessPendingAttachments(nullptr, *attach, *fix,
                                                         IsIssueTrackerFamily(context));
    }
    // The smart pointer deletes just the list object, so the action records are freed here first.
    if (attach) attach->EmptyListAndDeleteContents();
}

// Turns each event of the committed changelists into a local path and hands the paths to the
// context. With a working folder of D:/work, an event named a.cpp becomes D:/work/a.cpp.
void CCommandAndControl_zazo::UpdateChangedFilesList(CConnectionContext* context,
                                                     const CMOXChangelistList& changelists) {
    if (!context) return;
    CZQStringList files;
    for (uint32_t i = 1; i <= changelists.GetCount(); ++i) {
        const CMOXChangelist* changelist = changelists.FetchChangelistAt(i);
        if (!changelist) continue;
        for (uint32_t e = 1; e <= changelist->GetEventCount(); ++e) {
            const CMOXChangelistEvent* event = changelist->GetEventAt(e);
            CZQString folder;
            // A repository without a working folder on this computer has no local file whose
            // status could have changed, so its events are left out.
            if (!event || !WorkingFolderOf(context->GetDocument(), *event, folder)) continue;
            folder += "/";
            folder += event->m_name;
            files.AddStringToList(folder);
        }
    }
    context->SetFileStatusesToUpdate(files);
    // The strings are freed only after the context has been given the list.
    files.EmptyListAndDeleteContents();
}

uint8_t CCommandAndControl_zazo::CheckinFilesAndLinkWithDefect(
    CConnectionContext* context, QWidget* parent, CZazoCheckinOptions& options, const CZQString& mainline,
    const CZQStringList& localPaths, int32_t firstItemId, uint32_t secondItemId,
    const CZQString& serverAddress, int port, const CZQString& databaseName, const CZQString& summary,
    const CZQString& description, uint32_t itemType, const CZQString& typeName, const CZQString& callerName,
    CAdvDynamicArray* statuses, CZQStringList* newVersions) {
    if (!context) return kNoContext;
    // The comment asked for below is the one the check-in sends, and the
    // check-in does not ask again, whatever the host's option set held.
    CZazoRunRecord runRecord(options, kEventOptionsCheckIn);
    // Cleared before the connect, so that a failed connect or a cancelled comment leaves no paths
    // from an earlier operation for the host to refresh.
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXClientDoc& doc = context->GetDocument();
    // Only a cancel stops the run here; other answers of the prompt go on to the listing.
    if (PromptForComments(parent, &doc, CFileActionError::FileCheckin, options, mainline) == kCancelled)
        return kCancelled;

    // The files, listed once: the issue links name each, and the check-in
    // takes them as they are.
    CMOXResult result;
    {
        zazocheckin::Listing listing;
        status = ListCheckinFiles(context, parent, options, localPaths, listing);
        // Keeps the listing's own result for the final report. It stands if the listing failed or
        // found no files, and is replaced once a check-in has run.
        result = listing.listed;
        if (status == 0 && listing.files && listing.files->GetCount() > 0) {
            CMOXAttachActionList attachActions;
            // For other hosts, or with the integration off, the list stays empty. It is lent all
            // the same, so the option set's own links do not travel either.
            if (doc.IsVUDurIntegrationEnabled() && IsIssueTrackerFamily(context))
                LinkEachFile(*listing.files, listing.branches, serverAddress, port, databaseName, firstItemId,
                             secondItemId, ZazoItemDetailsText(summary, description, itemType, typeName, callerName),
                             itemType, attachActions);
            {
                // The links travel with the check-ins as the option set's own.
                LentCheckinLinks lent(options, attachActions);
                // Runs inside the scope of the lent links: the option set is restored when that
                // scope closes, before the links themselves are freed below. The count passed is
                // that of the paths the host asked for, not of the files listed.
                result = CheckinListing(context, parent, options, mainline, localPaths.GetCount(), listing,
                                        statuses, newVersions);
            }
            status = result.status;
            attachActions.EmptyListAndDeleteContents();
        }
    }
    // Offered only when the listing and check-in ended with 0. That includes a listing that found
    // no files, since nothing then changed the status.
    if (status == 0 && options.GetShowPendingChangelists()) {
        // The mainline's changelists, none of them chosen for the user.
        CMOXChangelistsDlg dialog(&doc, mainline, parent, CZazoActionOptions::kNoChangelist, false, false,
                                  CZQString());
        dialog.exec();
        const CMOXChangelistsPane* pane = dialog.GetPane();
        // The pane belongs to the dialog, so its list is read while the dialog still exists. It
        // may be null when nothing was committed there.
        if (pane && pane->GetRecentlyCommitedChangelists())
            UpdateChangedFilesList(context, *pane->GetRecentlyCommitedChangelists());
    }
    // The connection is given up before the result is reported; the status and its text were
    // already taken above.
    connection.Release();
    return ZazoFinishWithResult(context, status, result);
}

uint8_t CCommandAndControl_zazo::AttachChangelist(
    CConnectionContext* context, QWidget* parent, CZQStringList& changelistIds,
    CZQStringList& changelistNames, CZQStringList& changelistTexts, int32_t firstItemId,
    uint32_t secondItemId, const CZQString& serverAddress, int port, const CZQString& serverPublicKey,
    const CZQString& databaseName, const CZQString& details, const CZQString& /*unused*/, bool* committed,
    uint32_t itemType, const CZQString& typeName, const CZQString& callerName) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXClientDoc& doc = context->GetDocument();
    CMOXZQDatabaseConfiguration database;
    database.SetZQServerIP(serverAddress);
    database.SetZQServerPort(port);
    database.SetZQDatabaseName(databaseName);
    database.SetRSAPublicKey(serverPublicKey);
    CZQDropdownData* projects = nullptr;
    CZQDropdownData* keys = nullptr;
    CMOXComms* comms = doc.Comms();
    // The server is asked just for the database's id. If the fetch fails or no name matches, the
    // dialog still opens with a configuration that has address, port, name and key but no id set
    // here.
    if (comms &&
        comms->FetchZQDatabasesFromZQServer(serverAddress, CZQString::fromInt(port), serverPublicKey,
                                            projects, keys) == 0 &&
        projects) {
        for (uint32_t i = 1; i <= projects->GetCount(); ++i) {
            uint32_t id = 0;
            CZQString name;
            // The first entry with exactly the wanted name decides, and the search stops there.
            if (projects->GetEntryAt(i, &id, name) && name.Compare(databaseName) == 0) {
                database.SetZQDatabaseID(id);
                break;
            }
        }
    }
    // Both lists are freed whether or not the fetch worked. They start as null, and deleting null
    // does nothing.
    delete projects;
    delete keys;
    const CZQString text = ZazoChangelistItemDetailsText(itemType, typeName, callerName, details);
    CZazoSelectChangelistDlg dialog(&doc, parent, database, itemType, typeName, secondItemId, firstItemId,
                                    changelistIds, changelistNames, changelistTexts, text);
    CenterQtDialog(&dialog, 150, 250);
    // The host's flag is written only when the dialog was accepted, for which Qt's exec returns 1.
    // After a cancel it keeps the value the caller gave it, so callers should set it beforehand.
    if (dialog.exec() == 1 && committed) *committed = dialog.AreSelectedChangelistsCommitted();
    // This is still the connect's status: closing the dialog without choosing does not show in the
    // return value.
    return status;
}

uint8_t CCommandAndControl_zazo::IsChangelistCommitted(CConnectionContext* context, QWidget* parent,
                                                       const CZQString& mainline, uint32_t changelistId,
                                                       bool* committed) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXChangelistList* raw = nullptr;
    CMOXComms* comms = context->GetDocument().Comms();
    // The result is taken right after the call, before the list is unpacked, and reported at the
    // end. Without a comms object the outcome is status 11 and the list stays null.
    const CMOXResult fetched =
        comms ? comms->ResultOf(comms->GetSingleChangelist(raw, mainline, false, changelistId, 1)) : CMOXResult::Of(11);
    // Owned even when the fetch failed, so that whatever was handed over is freed.
    OwnedChangelists list(raw);
    const CMOXChangelist* changelist = list ? list->FetchChangelistAt(1) : nullptr;
    // Committed means not pending. If the changelist was not found the flag is left untouched, so
    // the caller has to read the returned status as well.
    if (changelist && committed) *committed = !changelist->m_pending;
    list.reset();
    return ErrorEpilogue(context, fetched);
}

uint8_t CCommandAndControl_zazo::CommitChangelist(CConnectionContext* context, QWidget* parent,
                                                  const CZQString& mainline, uint32_t changelistId) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXClientDoc& doc = context->GetDocument();
    CMOXChangelistList* raw = nullptr;
    CMOXComms* comms = doc.Comms();
    const CMOXResult fetched =
        comms ? comms->ResultOf(comms->GetSingleChangelist(raw, mainline, true, changelistId, 0)) : CMOXResult::Of(11);
    status = fetched.status;
    OwnedChangelists list(raw);
    bool committed = false;
    if (status == 0 && list) {
        // Stops at the first changelist that does not commit. With three in the list and the
        // second refused, the third is never tried and the answer is 255, although the first is
        // already committed.
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            CMOXChangelist* changelist = list->FetchChangelistAtNonConst(i);
            if (!changelist) continue;
            CMOXCommitChangelistResultList* results = nullptr;
            const auto outcome =
                CMOXChangelistsPane::ProcessCommitChangelist(&doc, parent, changelist, mainline, results);
            // Each pass gets its own result list, which is freed before the next pass starts again
            // from null.
            if (results) results->EmptyListAndDeleteContents();
            delete results;
            committed = outcome == CMOXChangelistsPane::CommitOutcome::kCommitted;
            if (!committed) break;
        }
    }
    list.reset();
    // Status 0 here only says that the fetch worked; whether the commit did is told by the flag. A
    // failed fetch goes on to the report with its own text.
    if (status == 0) return committed ? 0 : kNothingCommitted;
    return ErrorEpilogue(context, fetched);
}

uint8_t CCommandAndControl_zazo::ViewChangelist(CConnectionContext* context, QWidget* parent,
                                                const CZQString& mainline, uint32_t changelistId,
                                                bool* changed) {
    // Set before the checks, so that a null context or a failed connect also reads as no change.
    if (changed) *changed = false;
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    {
        CMOXChangelistsDlg dialog(&context->GetDocument(), mainline, parent, changelistId, true, false,
                                  CZQString());
        CenterQtDialog(&dialog, 80, 80);
        dialog.exec();
        const CMOXChangelistsPane* pane = dialog.GetPane();
        // Changelists can be committed from inside this dialog, so their files are collected for
        // the host before the dialog is destroyed at the end of the block.
        if (pane && pane->GetRecentlyCommitedChangelists())
            UpdateChangedFilesList(context, *pane->GetRecentlyCommitedChangelists());
        if (changed) *changed = dialog.WasChangeToFilesMade();
    }
    return status;
}

uint8_t CCommandAndControl_zazo::DetachChangelist(CConnectionContext* context, QWidget* parent,
                                                  const CZQStringList& changelistIds,
                                                  const CZQStringList& texts, uint32_t itemType,
                                                  uint8_t* /*unused*/, int32_t firstNumber,
                                                  int32_t secondNumber, const CZQString& serverAddress,
                                                  int port, const CZQString& databaseName) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXClientDoc& doc = context->GetDocument();
    CMOXZQDatabaseConfiguration database;
    database.SetZQServerIP(serverAddress);
    database.SetZQServerPort(port);
    database.SetZQDatabaseName(databaseName);
    CMOXDetachActionList detachActions;
    const bool trackerHost = IsIssueTrackerFamily(context);
    if (doc.IsVUDurIntegrationEnabled() && trackerHost) {
        // Ids and texts are paired by position and the shorter list sets the end: three ids with
        // two texts make two detach actions. A null entry on either side skips that pair.
        for (uint32_t i = 1; i <= changelistIds.GetCount() && i <= texts.GetCount(); ++i) {
            const CZQString* id = changelistIds.GetStringAt(i);
            const CZQString* text = texts.GetStringAt(i);
            if (!id || !text) continue;
            auto* action = new CMOXDetachAction();
            action->m_connection = database;
            // The host sends ids as decimal text, so "42" becomes 42. Text that does not begin
            // with a number becomes 0.
            action->m_changelistID = static_cast<uint32_t>(std::strtoul(id->GetSafeStringPtr(), nullptr, 10));
            // The text paired with each id is the name of the mainline its changelist is on.
            action->m_mainline = *text;
            action->m_tableCode = itemType;
            action->m_itemNumber = firstNumber;
            action->m_recordID = secondNumber;
            detachActions.AddDetachActionToList(action);
        }
    }
    // The login for the issue tracker comes from the client cache. Without a cache both strings go
    // out empty.
    CZQString user, password;
    if (CMOXClientCacheManager* cache = doc.ClientCache()) {
        cache->GetBrindelUsername(user, false);
        cache->GetBrindelPassword(password, false);
    }
    CMOXComms* comms = doc.Comms();
    const CMOXResult detached =
        comms ? comms->ResultOf(comms->DetachChangelistFromDefects(detachActions, user, password, trackerHost))
              : CMOXResult::Of(11);
    // Freed only after the call that reads the actions has returned. Its result was taken before
    // this, so the report below is not affected.
    detachActions.EmptyListAndDeleteContents();
    return ErrorEpilogue(context, detached);
}

uint8_t CCommandAndControl_zazo::GetChangelist(CConnectionContext* context, QWidget* parent,
                                               CZazoGetOptions& options, const CZQString& mainline,
                                               uint32_t changelistId) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);
    CMOXClientDoc& doc = context->GetDocument();
    CMOXChangelistList* raw = nullptr;
    CMOXComms* comms = doc.Comms();
    // How the get ended, its text taken as each step returned.
    CMOXResult outcome =
        comms ? comms->ResultOf(comms->GetSingleChangelist(raw, mainline, false, changelistId, 1)) : CMOXResult::Of(11);
    status = outcome.status;
    OwnedChangelists list(raw);
    // Options that are not valid fall back to a default set. The reference is bound once, so the
    // loop below need not test for null, and both possible sources outlive it.
    const CMOXGetEventOptions* get = options.IsValid() ? options.GetGetOptions() : nullptr;
    const CMOXGetEventOptions defaults;
    const CMOXGetEventOptions& choices = get ? *get : defaults;
    // A committed changelist's file the get could not bring is told on a
    // line of its own, with its own text; the last of them fails the run
    // even when files after it came.
    CMOXResult refused;
    bool told = false;  // the outcome is such a file's, its line written
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* changelist = list->FetchChangelistAt(i);
        if (!changelist) continue;
        CMOXProgressDlg progress(parent, CZQString("Getting files"), true, g_ppixmapGet);
        // More files may follow, so the window must not close by itself when the bar reaches its
        // maximum.
        progress.setAutoClose(false);
        // A pending changelist's files are listed from its branch and fetched together. A
        // committed one is fetched event by event, each at the version its event recorded.
        if (changelist->m_pending) {
            CZQStringList serverPaths;
            for (uint32_t e = 1; e <= changelist->GetEventCount(); ++e)
                if (const CMOXChangelistEvent* event = changelist->GetEventAt(e))
                    serverPaths.AddStringToList(RepositoryPath(event->m_repository, event->m_name));
            CMOXFileList* fetched = nullptr;
            CZQString text;
            status = FetchFileListForBranch(context, changelist->m_branch, serverPaths, fetched, text, 1,
                                            false, false, CZQString(), false, nullptr, 0);
            // The comms object needs no null test here: without it the list would be null and the
            // loop would not run.
            outcome = comms->ResultOf(status);
            OwnedFileList items(fetched);
            // An empty listing with status 0 is not an error; the changelist simply brings
            // nothing.
            if (status == 0 && items && items->GetCount() > 0) {
                CZQStringList branch;
                branch.AddStringToList(changelist->m_branch);
                // Replaces both the status and, through the last argument, the outcome, so that
                // the two still belong to the same step when the run is reported.
                status = CCommandAndControl::GetFiles(context, parent, &progress, options, branch, *items,
                                                      text, m_cachedHiddenFile, true, &outcome);
                branch.EmptyListAndDeleteContents();
            }
            serverPaths.EmptyListAndDeleteContents();
        } else {
            progress.setRange(0, static_cast<int>(changelist->GetEventCount()));
            for (uint32_t e = 1; e <= changelist->GetEventCount(); ++e) {
                const CMOXChangelistEvent* event = changelist->GetEventAt(e);
                if (!event) continue;
                // Each event starts anew, since the outcome is about to become this event's and no
                // line has been written for it yet.
                told = false;
                if (event->GetType() == kEventOptionsRemove) {
                    status = kFileRemoved;
                    outcome = CMOXResult::Of(status);
                    continue;
                }
                // Stays empty for an event that is neither an add nor a check-in, as those are the
                // two kinds whose recorded local path is read.
                CZQString localPath;
                if (const auto* add = dynamic_cast<const CMOXChangelistAddEvent*>(event))
                    localPath = LocalPathHere(doc, *changelist, *event, add->m_localFilePath);
                else if (const auto* checkin = dynamic_cast<const CMOXChangelistCheckInEvent*>(event))
                    localPath = LocalPathHere(doc, *changelist, *event, checkin->m_localFilePath);
                // This name hides the options pointer declared above, which is why the user's
                // choices are read through the reference here.
                CMOXDesktopGet get(parent, &doc, &progress);
                get.options.branch = event->m_branch;
                get.options.version = event->m_version;
                get.options.fileDate = static_cast<FileDate>(choices.m_fileTimestamp);
                get.options.editable = choices.m_makeWritable;
                get.options.force = choices.m_forceFetch;
                const CZQString serverPath = RepositoryPath(event->m_repository, event->m_name);
                outcome = get.OneFile(serverPath, localPath,
                                      static_cast<WritableFileOperation>(choices.m_writableFileOperation), false);
                status = outcome.status;
                // A cancel is the user's own doing, so it gets no error line and is not remembered
                // as a refused file.
                if (!outcome.Ok() && !outcome.Cancelled()) {
                    CFileActionError::ReportError(context, outcome.text, serverPath, CFileActionError::FileGet,
                                                  outcome.status);
                    refused = outcome;
                    told = true;
                }
                progress.setValue(progress.maximum());
            }
        }
        // The hidden file kept during one changelist's get is dropped before the next. Setting the
        // pointer to null keeps a later pass or run from using or deleting it again.
        delete m_cachedHiddenFile;
        m_cachedHiddenFile = nullptr;
    }
    list.reset();
    // Suppose the first file fails with status 9 and the second arrives: the status is now 0, but
    // the remembered failure is put back and the run returns 9. Its line was written in the loop,
    // hence the flag.
    if (status == 0 && !refused.Ok()) {
        outcome = refused;
        status = outcome.status;
        told = true;
    }
    if (status == 0) return 0;
    // An outcome that already has its line is only recorded as the last one reported. Sending it
    // through the epilogue as well would tell the host the same failure twice.
    if (!told) return ErrorEpilogue(context, outcome);
    context->SetLastReported(outcome);
    return status;
}

// Looks up one file or folder on the server and returns a copy that the caller owns, or null. The
// result, if asked for, tells a failed call from a successful one that had no matching entry: in
// the second case it holds status 0.
CMOXFileListObj* CCommandAndControl_zazo::GetFileObject(CConnectionContext* context, const CZQString& branch,
                                                        const CZQString& repositoryPath,
                                                        const CZQString& filePath, bool isFolder,
                                                        const CZazoGetOptions* options, CMOXResult* result) {
    // Set first, so that both early returns, for no context and for no comms object, report 71.
    if (result) *result = CMOXResult::Of(kNoContext);
    if (!context) return nullptr;
    CZQString fileName(filePath);
    // Trailing separators go first, or a folder given as "src/lib/" would yield an empty name
    // instead of "lib".
    fileName.TrimRightAscii("/\\");
    // Paths may mix both separators, so the later one counts: in "src\lib/a.cpp" it is at index 7,
    // and the 5 characters after it are "a.cpp". With neither present both searches fail and the
    // whole text is the name.
    const int slash = std::max(fileName.ReverseFind('/'), fileName.ReverseFind('\\'));
    if (slash >= 0) fileName = fileName.Mid(slash + 1, static_cast<int>(fileName.GetLength()) - slash - 1);
    CZQString repository(repositoryPath);
    // For a folder, hosts other than Xcode pass a repository path that ends in the folder itself,
    // so the last part is cut to get its parent: "Main/src/lib" becomes "Main/src", and a path of
    // one part becomes empty. Xcode's path is used as given.
    if (isFolder && !ZazoHostName::IsXcodeHost(context->GetCallerApp())) {
        repository.TrimRightAscii("/\\");
        const int last = std::max(repository.ReverseFind('/'), repository.ReverseFind('\\'));
        repository = last >= 0 ? repository.Left(last) : CZQString();
    }
    repository.TrimLeftAscii("/\\");
    repository.TrimRightAscii("/\\");

    const CMOXGetEventOptions* get = options && options->IsValid() ? options->GetGetOptions() : nullptr;
    // Label, timestamp, state and removed-file choices apply to files only; a folder is looked up
    // with the selection made from no options.
    const ZazoGetSelection selection = ZazoSelectionOfGet(isFolder ? nullptr : get);
    CMOXComms* comms = context->GetDocument().Comms();
    if (!comms) return nullptr;
    CMOXFileList* raw = nullptr;
    const uint8_t status =
        comms->GetFile(repository, branch, fileName, raw, nullptr, selection.label, selection.includeRemoved,
                       selection.timestamp, selection.stateId);
    if (result) *result = comms->ResultOf(status);
    OwnedFileList list(raw);
    if (status != 0 || !list) return nullptr;
    // Positions count from 1: a folder is taken from the first entry of the answer, a file from
    // the second.
    const CMOXFileListObj* item = list->FetchMOXFileListObjAt(isFolder ? 1 : 2);
    // The list and its entries are freed on return, so the caller gets a clone and must delete it.
    return item ? item->Clone() : nullptr;
}
