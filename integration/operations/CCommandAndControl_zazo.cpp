// The operations object itself, closing a project and the three adds.
#include "integration/operations/CCommandAndControl_zazo.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QWidget>

#include "comms/CMOXComms.h"
#include "comms/MOXItemChanges.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/MOXDesktopAdd.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "integration/options/CZazoAddOptions.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/MOXCmdStatus.h"

namespace {

// An operation asked for without a connection context.
constexpr uint8_t kStatusNoContext = 71;

const char* const kAddFilesErrorPrefix = "Error adding files: ";
const char* const kAllAddedFiles = "<all added files>";
const char* const kAddingFilesTitle = "Adding files";
// The first %s takes the separator chosen in SendRepositoryBundles, a blank or a line break, and
// the second the full repository path, so the order of the two Format arguments must stay the
// same.
const char* const kRepositoryExistsText =
    "Unable to add the repository%s\"%s\"\nbecause a repository with the same name and parent already exists.";

// The hosts whose add options are made valid before an add.
bool MakesAddOptionsValid(const CZQString& caller) {
    // The names are compared whole, so a caller name with anything added to it does not match
    // here, unlike the search in IsIssueTrackerCaller.
    return caller == CZQString("Microsoft Visual C++") || caller == CZQString("VsScc") ||
           caller == CZQString("VssProvider");
}

// Find gives the position or a negative number, so the name may stand anywhere in the caller's
// text; at the very start it gives 0, which is why the test is >= 0 and not > 0.
bool IsIssueTrackerCaller(const CZQString& caller) { return caller.Find(CZQString("Corvane BrindelPro")) >= 0; }


// A repository path without its trailing "\" and "/".
CZQString WithoutTrailingSeparators(CZQString path) {
    // The whole run of separators at the end goes, not just one: "Main/src//" becomes "Main/src",
    // and a path of nothing but separators becomes empty.
    path.TrimRightAscii("\\/");
    return path;
}

// Splits a full repository path at its last "/" into the parent path and
// the new repository's name.
void SplitRepositoryPath(const CZQString& path, CZQString& parent, CZQString& name) {
    const int slash = path.ReverseFind('/');
    // Without a "/" the whole text is the name and the parent is empty. Both outputs are set on
    // this path too, so a caller never sees what they held before.
    if (slash < 0) {
        parent = CZQString();
        name = path;
        return;
    }
    // Left(slash) leaves the "/" itself out; trimming then takes care of doubled separators, so
    // "Main//app" gives the parent "Main" and not "Main/".
    parent = WithoutTrailingSeparators(path.Left(slash));
    // For "Main/app" the length is 8 and the slash is at 4, so 8 - 4 - 1 = 3 characters are taken
    // from position 5: "app".
    name = path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

// Creates the repositories in bundles of 25 (more than 100) or 15, one a
// request after the first that already exists; the status.
uint8_t SendRepositoryBundles(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                              const CZQString& comment, const CZQStringList& repositoryPaths,
                              const CZQStringList& entries);

}  // namespace

// The class header only forward-declares the reader's type, so this delete belongs in a unit that
// includes its full definition. When no operation made a reader the pointer is still null and the
// delete does nothing.
CCommandAndControl_zazo::~CCommandAndControl_zazo() {
    delete m_cachedHiddenFile;
    m_cachedHiddenFile = nullptr;
}

// The Microsoft-interface adapter keeps the hosted Qt runtime alive for as
// long as one exists, through the guard of this unit, made on first use.
namespace {
QtInitCapsule& MsscciCapsule() {
    static QtInitCapsule capsule;
    return capsule;
}
}  // namespace

// Each construction takes one init on the shared capsule, matched by the one uninit at the end of
// the destructor; a second path out of either would upset that balance.
CCommandAndControl_msscci::CCommandAndControl_msscci() { MsscciCapsule().init(); }

// The two Qt objects are deleted before uninit, while this adapter still holds the runtime. The
// base class destructor runs after this body, so whatever needs Qt has to be freed here and ahead
// of that last call.
CCommandAndControl_msscci::~CCommandAndControl_msscci() {
    delete m_ownedFirst;
    m_ownedFirst = nullptr;
    delete m_ownedSecond;
    m_ownedSecond = nullptr;
    MsscciCapsule().uninit();
}

uint8_t CCommandAndControl_zazo::Uninitialize(CConnectionContext*& context) { return UnInitializeContext(context); }

uint8_t CCommandAndControl_zazo::CloseProject(CConnectionContext* context) {
    // No context means nothing to close and counts as success, whereas the adds answer 71 for it.
    if (!context) return 0;
    CMOXComms* comms = context->Comms();
    if (comms && comms->IsConnected()) context->Disconnect(true);
    context->SetProjectName(CZQString());
    context->SetLocalProjPath(CZQString());
    // The cache manager may be absent. The cache is cleared whether or not the context was
    // connected, so a later project does not start from this one's entries.
    if (CMOXClientCacheManager* cache = context->ClientCache()) cache->GetClientCache().ClearCache();
    return 0;
}

// Resolves the host's paths to branch, repositories and names over one connection and hands them
// to the longer overload through its virtual slot. That overload opens a connection scope of its
// own inside this one and does the adding.
uint8_t CCommandAndControl_zazo::AddFiles(CConnectionContext* context, QWidget* parent, CZazoAddOptions& options,
                                          const CZQString& mainline, const CZQStringList& localPaths,
                                          CMOXAttachActionList* attachActions,
                                          CMOXFixDefectActionList* fixActions) {
    // The empty list is tested before the context, so an empty add returns 0 even with a null
    // context.
    if (localPaths.GetCount() == 0) return 0;
    if (!context) return kStatusNoContext;
    // The comment asked for below is the add's even when the host's option
    // set is of another kind.
    CZazoRunRecord runRecord(options, kEventOptionsAdd);
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    CMOXResult added = context->ResultOf(status);
    if (connection.IsConnected()) {
        // Only a cancelled prompt ends the add here; any other status from it is replaced by that
        // of the add below. The early return leaves the connection to the scope object and goes
        // past ZazoFinishWithResult.
        status = PromptForComments(parent, context, CFileActionError::FileAdd, options, mainline);
        if (status == kCmdStatusCancelled) return kCmdStatusCancelled;
        CZQStringList branches, repositories, fileNames, resolvedPaths;
        ProcessLocalFileList(context, parent, localPaths, &options, nullptr, branches, &repositories, nullptr,
                             &fileNames, &resolvedPaths, nullptr, false);
        // GetStringAt counts from 1. The first resolved branch is used for the whole add, and an
        // empty branch when the list has none.
        const CZQString* first = branches.GetStringAt(1);
        status = AddFiles(context, parent, options, mainline, first ? *first : CZQString(), repositories,
                          resolvedPaths, fileNames, attachActions, fixActions);
        // The result is taken again before the connection is released, so that the message and the
        // finishing call below describe the add and not the connect.
        added = context->ResultOf(status);
        connection.Release();
        if (status == kCmdStatusNoSecurityAccess) MOXShowFailure(parent, CZQString(kAddFilesErrorPrefix), added);
    }
    // Also reached when the connect failed; status and added then still hold the connect's
    // outcome.
    return ZazoFinishWithResult(context, status, added);
}

uint8_t CCommandAndControl_zazo::AddFiles(CConnectionContext* context, QWidget* parent, CZazoAddOptions& options,
                                          const CZQString& mainline, const CZQString& branch,
                                          const CZQStringList& repositories, const CZQStringList& localPaths,
                                          const CZQStringList& fileNames, CMOXAttachActionList* attachActions,
                                          CMOXFixDefectActionList* fixActions) {
    if (localPaths.GetCount() == 0) return 0;
    if (!context) return kStatusNoContext;
    CZazoRunRecord runRecord(options, kEventOptionsAdd);
    context->ClearFileStatusesToUpdate();
    // Filled by the link dialog and handed to the add. Its contents are deleted by hand, so each
    // return after this point has to empty it first.
    CMOXExternalIssueAttachmentList external;
    std::unique_ptr<CMOXFileList> allAdded;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    // How the add ended, its text taken as it returned.
    CMOXResult added = context->ResultOf(status);
    if (connection.IsConnected()) {
        // The prompt's status is only compared, not kept, so status still holds the connect's
        // value after it.
        if (PromptForComments(parent, context, CFileActionError::FileAdd, options, mainline) ==
            kCmdStatusCancelled) {
            external.EmptyListAndDeleteContents();
            return kCmdStatusCancelled;
        }
        if (MakesAddOptionsValid(context->GetCallerApp()))
            MakeAddOptionsValid(parent, context, options, mainline, branch, repositories);

        // The user may link the whole add to issue-tracker items first.
        CMOXAttachActionList dialogAttachActions;
        CMOXFixDefectActionList dialogFixActions;
        // The dialog needs the prompt option plus one of two integrations. With the first one
        // enabled it appears for every caller; with only the external plug-in active it is left
        // out when the caller is itself the issue tracker.
        if (options.GetPromptForIntegration() &&
            (context->IsVUDurIntegrationEnabled() ||
             (context->IsExternalIssuePluginActive() && !IsIssueTrackerCaller(context->GetCallerApp())))) {
            // One placeholder entry stands for the whole add in the dialog, with the first file's
            // repository as its path. The list takes the pointer, and its contents are deleted
            // after the add has been finished below.
            auto* item = new CMOXFileListObj();
            item->m_name = CZQString(kAllAddedFiles);
            const CZQString* firstRepository = repositories.GetStringAt(1);
            if (firstRepository && !firstRepository->IsEmpty()) item->m_repositoryPath = *firstRepository;
            allAdded.reset(new CMOXFileList());
            allAdded->AddMOXFileListObjToList(item, false, false);
            CMOXAttachToBrindelDlg dialog(context, parent, branch, allAdded.get(), dialogAttachActions,
                                          dialogFixActions, external);
            CenterQtDialog(&dialog, 0, 0);
            // The dialog's return code is not read: what it leaves in the three lists is what goes
            // on to MOXDesktopAdd.
            dialog.exec();
        }

        const uint32_t count = localPaths.GetCount();
        CMOXProgressDlg progress(parent, CZQString(kAddingFilesTitle), false, g_ppixmapAddFile);
        ZazoPrepareAddProgress(progress, count);

        // Owns the fallback options when the host's set is not valid or holds none. eventOptions
        // may point into it, so it has to live until MOXDesktopAdd returns, and eventOptions must
        // not be used after the reset further down.
        std::unique_ptr<CMOXAddEventOptions> defaults;
        const CMOXAddEventOptions* eventOptions = options.IsValid() ? options.GetAddOptions() : nullptr;
        if (!eventOptions) {
            defaults.reset(new CMOXAddEventOptions());
            eventOptions = defaults.get();
        }
        // The two ask flags travel as local copies that the add may change through the pointers;
        // they are written back afterwards, so an answer given during this run holds for later use
        // of the same option set.
        bool askWhenExists = options.GetAskWhenExists();
        bool askWhenDeletedExists = options.GetAskWhenDeletedExists();
        std::vector<CMOXResult> perFile;  // each file's own result, its refusal's text
        status = MOXDesktopAdd(parent, context, branch, mainline, repositories, localPaths,
                               fileNames, *eventOptions, options.GetChangelistID(), progress,
                               &dialogAttachActions, &askWhenExists, &askWhenDeletedExists,
                               options.GetCancelAllowed(), &perFile, nullptr,
                               &dialogFixActions, &external);
        // Taken directly after the add, before the reporting and the changelist window make
        // further use of the context.
        added = context->ResultOf(status);
        options.SetAskWhenExists(askWhenExists);
        options.SetAskWhenDeletedExists(askWhenDeletedExists);
        if (progress.wasCanceled() || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
        defaults.reset();

        // A file that already holds the state asked for (52) is no failure.
        ZazoReportRefusedAdds(context, perFile);
        progress.setValue(progress.maximum());

        // Links are made only after an add that ended with 0. The call takes both lists over, so
        // neither may be touched after it.
        if (attachActions && status == 0)
            ProcessChangelistAttachToDefect(context, options.GetChangelistID(), attachActions, fixActions);
        // The window runs while the connection is still held. Changelists the user commits in it
        // change local files as well, so they are read from its pane, before the dialog object
        // goes, and passed to the host.
        if (status == 0 && options.GetShowPendingChangelists()) {
            CMOXChangelistsDlg changelists(context, mainline, parent, CZazoActionOptions::kNoChangelist, false,
                                           false);
            changelists.updateSelection(options.GetChangelistID());
            changelists.exec();
            if (CMOXChangelistsPane* pane = changelists.GetPane())
                if (const CMOXChangelistList* committed = pane->GetRecentlyCommitedChangelists())
                    UpdateChangedFilesList(context, *committed);
        }
        connection.Release();
        progress.close();
        // The links chosen in the dialog are deleted only now, because the add was given pointers
        // to both lists.
        dialogAttachActions.EmptyListAndDeleteContents();
        dialogFixActions.EmptyListAndDeleteContents();
    }
    status = ZazoFinishWithResult(context, status, added);
    if (allAdded) {
        allAdded->EmptyListAndDeleteContents();
        allAdded.reset();
    }
    // This refusal gets a message of its own only when the add was aimed at a changelist. The
    // message joins the finished status with the text kept from the add.
    if (status == kCmdStatusAlreadyInPendingChangelist && options.GetChangelistID() != CZazoActionOptions::kNoChangelist)
        MOXShowFailure(parent, CZQString(kAddFilesErrorPrefix), CMOXResult::Of(status, added.text), g_ppixmapAddFile);
    external.EmptyListAndDeleteContents();
    return status;
}

uint8_t CCommandAndControl_zazo::AddRepositories(CConnectionContext* context, QWidget* parent,
                                                 CZazoAddOptions& options, const CZQString& branch,
                                                 const CZQStringList& repositoryPaths, const CZQStringList& entries) {
    // The count comes from entries, not from repositoryPaths; a path missing for one of them is
    // met later, in SendRepositoryBundles.
    const uint32_t count = entries.GetCount();
    if (count == 0) return 0;
    if (!context) return kStatusNoContext;
    context->ClearFileStatusesToUpdate();
    CZQString comment;
    if (options.IsValid()) comment = options.GetAddOptions()->GetComment();
    // An option set that is not valid leaves the comment empty; otherwise white space at its end
    // is dropped before it goes on every repository.
    comment.TrimRight();
    // No connect of its own: the bundles go over the connection its caller
    // opened.
    if (!context->Comms()) return kStatusNoContext;
    return SendRepositoryBundles(context, parent, branch, comment, repositoryPaths, entries);
}

namespace {

uint8_t SendRepositoryBundles(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                              const CZQString& comment, const CZQStringList& repositoryPaths,
                              const CZQStringList& entries) {
    const uint32_t count = entries.GetCount();
    CMOXComms* comms = context->Comms();

    // 100 entries go 15 a request, 101 go 25 a request: 40 entries make requests of 15, 15 and 10,
    // and 101 make four of 25 and one of 1.
    uint32_t batchSize = count > 100 ? 25 : 15;
    bool ignoreAll = false;
    // The bundle being filled: one create-repository event per entry.
    std::vector<std::unique_ptr<CMOXChangelistCreateRepositoryEvent>> bundle;
    // Counts from 1, as GetStringAt does. It is the entry just put in the bundle, so at sending
    // time the bundle covers entries i - bundleSize + 1 to i.
    uint32_t i = 1;
    while (i <= count) {
        const CZQString* path = repositoryPaths.GetStringAt(i);
        // A missing entry ends the run at once: what is waiting in the bundle is not sent, while
        // repositories from earlier requests stay created.
        if (!path || !entries.GetStringAt(i)) return kCmdStatusGeneralError;
        bundle.push_back(std::make_unique<CMOXChangelistCreateRepositoryEvent>());
        CMOXChangelistCreateRepositoryEvent& event = *bundle.back();
        event.m_branch = branch;
        SplitRepositoryPath(*path, event.m_repository, event.m_name);
        event.SetComment(comment);
        uint32_t next = i + 1;
        // The second condition sends the last bundle, which may be only partly filled.
        if (bundle.size() >= batchSize || i == count) {
            const uint32_t bundleSize = static_cast<uint32_t>(bundle.size());
            // These pointers are borrowed from bundle, which must not be cleared or changed until
            // the request has returned.
            std::vector<const CMOXChangelistCreateRepositoryEvent*> sent;
            for (const auto& member : bundle) sent.push_back(member.get());
            std::vector<CMOXResult> answers;
            const CMOXResult exchanged = MOXAddRepositories(*comms, sent, answers);
            uint8_t status = exchanged.status;
            if (!exchanged.Ok()) {
                // No log-off follows here: an ended session is told too.
                MOXShowFailure(parent, CZQString(kAddFilesErrorPrefix), exchanged, nullptr,
                               kMOXTellPartlyFailed);
            } else {
                const uint32_t answerCount = static_cast<uint32_t>(answers.size());
                // Answers are matched to entries by position. The loop stops at the first member
                // that sets status, so later answers in the bundle are then not looked at.
                for (uint32_t member = 1; member <= answerCount && status == 0; ++member) {
                    const CMOXResult& answer = answers[member - 1];
                    const uint8_t memberStatus = answer.status;
                    if (memberStatus == 0) continue;
                    if (memberStatus == kCmdStatusRepositoryAlreadyExists) {
                        // From here on one repository a request, so that each
                        // conflict names its own. The run goes on behind the
                        // last member the server answered: repositories it
                        // created in this bundle are not sent again.
                        const uint32_t position = i - bundleSize + member;
                        batchSize = 1;
                        // The min keeps a reply with more answers than members from moving the run
                        // past the bundle.
                        const uint32_t answered = std::min(answerCount, bundleSize);
                        // With i = 15, a bundle of 15 and only 4 answers, the fourth a conflict,
                        // next is max(4, 4) + 1 = 5, so entries 5 to 15 are sent again, one each.
                        // With all 15 answered it is 16 and nothing is repeated.
                        next = std::max(position, i - bundleSize + answered) + 1;
                        const CZQString* existing = repositoryPaths.GetStringAt(position);
                        // After Ignore All, conflicts are passed over without a box, but only once
                        // next and batchSize are set, so the run still resumes at the right entry.
                        if (ignoreAll || !existing) continue;
                        // A path of 51 characters or more starts on a line of its own; one of 50
                        // stays on the first line after a blank.
                        const CZQString separator(existing->GetLength() >= 51 ? "\n" : " ");
                        CZQString text;
                        text.Format(static_cast<unsigned int>(existing->GetLength()) + 200, kRepositoryExistsText, separator.GetSafeStringPtr(),
                                    existing->GetSafeStringPtr());
                        CVRMessageBox box(text, parent, g_ppixmapCreateRepo, CVRMessageBox::MBIgnore,
                                          CVRMessageBox::MBIgnoreAll, CVRMessageBox::MBCancel);
                        const int answerButton = box.exec();
                        // Cancel sets the status that ends both loops. Any answer other than
                        // Cancel and Ignore All leaves status at 0, so only this one conflict is
                        // skipped.
                        if (answerButton == CVRMessageBox::MBCancel)
                            status = kCmdStatusCancelled;
                        else if (answerButton == CVRMessageBox::MBIgnoreAll)
                            ignoreAll = true;
                        continue;
                    }
                    // Any other refusal is shown and ends the whole run with its status; nothing
                    // here removes the repositories already created.
                    MOXShowFailure(parent, CZQString(kAddFilesErrorPrefix), answer, nullptr,
                                   kMOXTellPartlyFailed);
                    status = memberStatus;
                }
            }
            bundle.clear();
            if (status != 0) return status;
        }
        // Usually i + 1, but after a conflict it can be lower than i, which sends the unanswered
        // entries of that bundle again. It is always past the last answered entry, so the loop
        // still moves forward.
        i = next;
    }
    // Conflicts the user ignored also end here, so 0 does not mean that every repository was newly
    // created.
    return 0;
}

}  // namespace
