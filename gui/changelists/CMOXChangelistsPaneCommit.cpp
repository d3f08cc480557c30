// The commit of a pending changelist (CMOXChangelistsPane::ProcessCommitChangelist),
// one CMOXChangelistCommitRun with the desktop's checks, answers and progress:
//
//   checks: owner, computer, local files (missing, unchanged check-ins)
//     -> the electronic signature when a target state needs one
//     -> the files checked again
//     -> the server's commit queue: its start, one upload per add and
//        check-in (Cancel honoured between uploads), its end with a result
//        per action
//     -> 0: the working folders and their metadata files brought up to date
//        by the run (CMOXChangelistCommitRun::UpdateWorkingFolders: the
//        server's copy got through the desktop's get, or the local one
//        recorded); what could not be done is said in a box and waits in
//        the folders' journals for the next listing, check-in or add there
//     -> 24: the failed automatic merges merged locally, then the whole
//        commit again
//
// The connection is held from the start of the queue to its end: the queue
// belongs to the session.
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QTreeWidgetItem>
#include <algorithm>
#include <memory>
#include <vector>

#include "comms/CMOXChangelistCommitRun.h"
#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "gui/run/CMOXDesktopGet.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

const char* const kCommitError = "Error committing changelist:\n";

template <typename... Parts>
CZQString Cat(const Parts&... parts) {
    CZQString out;
    ((out += parts), ...);
    return out;
}

CZQString Slashed(const CZQString& path) {
    CZQString out(path);
    out.ReplaceChar('\\', '/');
    return out;
}

CZQString ServerPath(const CMOXChangelistEvent& event) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(event.m_repository, event.m_name, path);
    return path;
}

// The action as the changelist tree names it: an add of a pending
// changelist by its local path, anything else by its repository path.
// The file of the event as a message names it (in its shown form).
CZQString DisplayFileName(const CMOXChangelistEvent& event, bool pending) {
    if (pending && event.GetType() == kEventOptionsAdd)
        return ZQShownText(static_cast<const CMOXChangelistAddEvent&>(event).m_localFilePath, false);
    return ZQShownName(ServerPath(event));
}

uint32_t LocalCRC(const CZQString& path) { return MOXPathUtils::LocalFileCRC(path); }

// A local file's size and time, to tell an edit made while the commit ran.
struct Stamp {
    bool known = false;
    off_t size = 0;
    struct timespec time = {0, 0};
};

Stamp StampOf(const CZQString& path) {
    Stamp stamp;
    struct stat st;
    if (!zq_access(path, 'r', &st)) return stamp;
    stamp.known = true;
    stamp.size = st.st_size;
    stamp.time = st.st_mtim;
    return stamp;
}

bool SameStamp(const Stamp& a, const Stamp& b) {
    return a.known && b.known && a.size == b.size && a.time.tv_sec == b.time.tv_sec &&
           a.time.tv_nsec == b.time.tv_nsec;
}

void ProcessEvents() { QApplication::processEvents(); }

class CommitRun {
public:
    CommitRun(CMOXClientDoc* doc, QWidget* parent, CMOXChangelist* changelist, const CZQString& mainline,
              CMOXCommitChangelistResultList*& results)
        : m_doc(doc), m_comms(doc->Comms()), m_parent(parent), m_changelist(changelist), m_mainline(mainline),
          m_results(results) {}

    using Outcome = CMOXChangelistsPane::CommitOutcome;
    Outcome Run();

private:
    enum class Check { kOK, kMissing, kRefused };

    QWidget* BoxParent() const { return m_progress ? static_cast<QWidget*>(m_progress.get()) : m_parent; }
    void Message(const CZQString& text) const {
        VRMessageBox(text, BoxParent(), QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
    }
    void ErrorBox(uint8_t status, const char* prefix, const CZQString& text) const {
        MOXShowFailure(BoxParent(), CZQString(prefix), CMOXResult::Of(status, text));
    }
    void Finish() {
        if (m_progress) m_progress->setValue(m_progress->maximum());
    }

    // The run's options and hooks: the desktop's checks, its progress, its
    // connection.
    CMOXChangelistCommitOptions Options() const;
    CMOXChangelistCommitRun::Hooks MakeHooks(CMOXChangelistCommitRun& run);
    // A check before the queue refused: said here.
    void CheckRefused(const CMOXChangelistCommitRun& run) const;
    bool AskAboutUnchanged(const CZQStringList& unchanged) const;
    bool Sign(uint32_t state, std::unique_ptr<CElectronicSignature>& signature);
    CMOXResult Connect(CMOXChangelistCommitRun& run);
    void Prepare(CMOXChangelistEvent& event, uint32_t position);
    Outcome AfterEnd(CMOXChangelistCommitRun& run, uint8_t status);
    void FailureListing(uint8_t status);
    // The run's update of the working folders, with the desktop's get, its
    // care for edits made meanwhile and its boxes; false when a file could
    // not be brought up to date (said).
    bool UpdateLocalFiles(CMOXChangelistCommitRun& run);
    // Whether the action's file is the user's to keep as it stands: edited
    // since its upload, or (an add from elsewhere) a file of the user's own
    // in its place in the working folder.
    bool LeftAsItIs(const CMOXChangelistEvent& event, uint32_t position, const CZQString& target);
    const CZQString& MainlineId(const CMOXChangelistEvent& event);
    bool GetFromServer(const CMOXChangelistEvent& event, const CMOXCommitChangelistResult& result,
                       const CZQString& target, bool writable);
    // Whether the local file at the action's position was changed since its upload.
    bool EditedSinceUpload(size_t index, const CZQString& path) const;
    Outcome HandleFailedMerges();
    bool MergeLocally(const CMOXChangelistCheckInEvent& event, CMOXChangelistCheckInEvent& target);

    CMOXClientDoc* m_doc;
    CMOXComms* m_comms;
    QWidget* m_parent;
    CMOXChangelist* m_changelist;
    CZQString m_mainline;
    CMOXCommitChangelistResultList*& m_results;
    std::unique_ptr<CMOXProgressDlg> m_progress;
    std::unique_ptr<CMOXConnectionScope> m_connection;  // from the start of the queue to its end
    std::shared_ptr<CMOXStateList> m_states;
    uint8_t m_attachStatus = 0;
    CZQString m_attachError;
    CMOXResult m_ended;  // the end of the queue
    CZQString m_mainlineId;
    bool m_mainlineIdLookedUp = false;
    std::vector<Stamp> m_uploaded;  // per action, its local file when it was sent
    CZQStringList m_keptEdited;     // local files edited during the commit, left as they are
    CZQStringList m_notPlaced;      // local files that could not be brought up to date
};

CommitRun::Outcome CommitRun::Run() {
    CMOXChangelistCommitRun run(*m_comms);
    const CMOXResult result = run.Run(Options(), MakeHooks(run));
    m_connection.reset();
    switch (run.StoppedAt()) {
        case CMOXChangelistCommitRun::Stage::kChecks:
            CheckRefused(run);
            return Outcome::kNothing;
        case CMOXChangelistCommitRun::Stage::kStart:
            ErrorBox(result.status, "Error starting commit: ", result.text);
            Finish();
            return Outcome::kNothing;
        case CMOXChangelistCommitRun::Stage::kUpload: {
            // Nothing committed, but the caller refreshes.
            const CMOXChangelistEvent* event = m_changelist->GetEventAt(run.FailedPosition());
            const CZQString prefix =
                Cat("Error processing file\n", event ? DisplayFileName(*event, m_changelist->m_pending) : ZQShownText(result.path, false),
                    ":\n");
            ErrorBox(result.status, prefix.GetSafeStringPtr(), result.text);
            Finish();
            return Outcome::kRefresh;
        }
        case CMOXChangelistCommitRun::Stage::kCancelled:
            Finish();
            return Outcome::kNothing;
        default:
            break;
    }
    m_results = run.ReleaseResults();
    m_attachStatus = run.AttachStatus();
    m_attachError = run.AttachError();
    m_ended = result;
    m_progress->setValue(m_progress->maximum() - 1);
    return AfterEnd(run, m_ended.status);
}

CMOXChangelistCommitOptions CommitRun::Options() const {
    CMOXChangelistCommitOptions options;
    options.mainline = m_mainline;
    options.changelist = m_changelist;
    options.refuseUnknownActions = true;
    options.check = true;
    options.user = m_comms->GetUserName();
    options.computer = m_comms->GetClientDescription();
    options.unchangedBy = CMOXChangelistCommitOptions::Unchanged::kByTimeAndChecksum;
    options.removalsAreChanges = true;
    options.recheckBeforeQueue = true;
    return options;
}

CMOXChangelistCommitRun::Hooks CommitRun::MakeHooks(CMOXChangelistCommitRun& run) {
    CMOXChangelistCommitRun::Hooks hooks;
    // The pane shows a result per action (kind 0, or 3 for a missing file)
    // when the checks refuse.
    hooks.checkResults = [this] {
        if (!m_results) m_results = new CMOXCommitChangelistResultList();
        m_results->m_mainlineName = m_mainline;
        m_results->m_changelistID = m_changelist->GetDBRecordID();
        return m_results;
    };
    hooks.states = [this]() -> const CMOXStateList* {
        if (m_doc->ClientCache()) m_states = m_doc->ClientCache()->GetStateList(m_parent);
        return m_states.get();
    };
    hooks.keepGoing = [this](const CZQStringList& unchanged) { return AskAboutUnchanged(unchanged); };
    hooks.sign = [this](uint32_t state, std::unique_ptr<CElectronicSignature>& signature) {
        return Sign(state, signature);
    };
    hooks.queueing = [this, &run] { return Connect(run); };
    hooks.sending = [this](CMOXChangelistEvent& event, uint32_t position) { Prepare(event, position); };
    hooks.cancelled = [this] {
        if (m_progress->wasCanceled()) return true;
        m_progress->setValue(m_progress->value() + 1);
        return false;
    };
    hooks.ending = [this] {
        m_progress->SetLabelText(CZQString("Committing changelist to server..."));
        // The end of the queue cannot be stopped: no Cancel is offered.
        m_progress->RemoveCancelButton();
        ProcessEvents();
    };
    return hooks;
}

void CommitRun::CheckRefused(const CMOXChangelistCommitRun& run) const {
    using Check = CMOXChangelistCommitRun::Check;
    switch (run.Refused()) {
        case Check::kNoActions:
            Message(Cat(kCommitError, "There are no actions in this changelist to commit."));
            return;
        case Check::kOtherUser:
            Message(Cat(kCommitError, "You may not commit the changelist of another user."));
            return;
        case Check::kOtherComputer:
            Message(Cat(kCommitError,
                        "You must commit the changelist from the same machine that the changelist was created on.\n\n"
                        "This changelist was created on the following machine: ",
                        ZQShownName(m_changelist->m_computer)));
            return;
        case Check::kMissing: {
            CZQString missing;
            for (uint32_t i = 1; i <= run.MissingFiles().GetCount(); ++i)
                missing += Cat("\n", ZQShownText(*run.MissingFiles().GetStringAt(i), false));
            Message(Cat(kCommitError, "One or more local files do not exist.", missing));
            return;
        }
        case Check::kNoChanges:
            Message("None of the files in the changelist have changes to check in.");
            return;
        case Check::kMissingAtQueue:
            Message(Cat(kCommitError, "One or more local files do not exist."));
            return;
        default:  // the user stopped, or the signature dialog said why
            return;
    }
}

bool CommitRun::AskAboutUnchanged(const CZQStringList& unchanged) const {
    return VRMessageBoxYesNoList(
        m_parent, CZQString("Some of the files in the changelist do not have changes and will be removed from the list:"),
        unchanged, CZQString("\nDo you want to continue?"),
        g_ppixmapMBExclamation ? *g_ppixmapMBExclamation : QPixmap(), true, CZQString());
}

bool CommitRun::Sign(uint32_t state, std::unique_ptr<CElectronicSignature>& signature) {
    const uint8_t signed_ = MOXObtainSignatureForState(m_doc, nullptr, m_parent, m_mainline, state, signature);
    // Not signed: the dialog said why, also when the server ended the
    // session.
    if (signed_ != kCmdStatusOK) return false;
    // An accepted dialog that handed none over still means a signature is sent.
    if (!signature) signature.reset(new CElectronicSignature());
    return true;
}

// The progress of the queue, and the document's connection held until its
// end.
CMOXResult CommitRun::Connect(CMOXChangelistCommitRun& run) {
    const int count = static_cast<int>(m_changelist->GetEventCount());
    m_progress.reset(new CMOXProgressDlg(m_parent, CZQString(kMOXProductName), true, g_ppixmapChangelistCommit));
    m_progress->SetLabelText(Cat("Committing changelist \"", ZQShownName(m_changelist->m_name), "\""));
    m_progress->show();
    m_progress->setRange(0, count + 2);
    m_progress->setValue(0);  // one step on per action sent
    delete m_results;
    m_results = nullptr;
    m_connection.reset(new CMOXConnectionScope(*m_doc));
    if (!m_connection->IsConnected()) return m_comms->ResultOf(m_connection->Status());
    run.SetProgress(m_progress.get());
    m_uploaded.assign(m_changelist->GetEventCount() + 1, Stamp());
    return CMOXResult();
}

// The action's progress and its last changes before its upload.
void CommitRun::Prepare(CMOXChangelistEvent& event, uint32_t position) {
    switch (event.GetType()) {
        case kEventOptionsRemove:
        case kEventOptionsRename:
        case kEventOptionsCreateRepository:
        case kEventOptionsMove:
            m_progress->SetLabelText(Cat("Processing file: ", ZQShownName(ServerPath(event))));
            ProcessEvents();
            return;
        case kEventOptionsAdd: {
            auto& add = static_cast<CMOXChangelistAddEvent&>(event);
            m_progress->SetLabelText(Cat("Sending file: ", ZQShownText(add.m_localFilePath, false)));
            ProcessEvents();
            if (position < m_uploaded.size()) m_uploaded[position] = StampOf(add.m_localFilePath);
            return;
        }
        case kEventOptionsCheckIn: {
            auto& checkin = static_cast<CMOXChangelistCheckInEvent&>(event);
            m_progress->SetLabelText(Cat("Sending file: ", ZQShownName(ServerPath(event))));
            ProcessEvents();
            CMOXFileListObj::GetModifiedTimestampForLocalFile(checkin.m_localFilePath, checkin.m_dateTime,
                                                              kMOXFileTypeText);
            if (position < m_uploaded.size()) m_uploaded[position] = StampOf(checkin.m_localFilePath);
            CMOXClientCacheManager* cache = m_doc->ClientCache();
            const std::shared_ptr<CMOXMainlineOptions> options =
                cache ? cache->GetMainlineOptions(m_mainline, true, m_parent) : nullptr;
            if (options && options->GetAllowCheckinWithoutCheckout()) {
                CZQString folder, name;
                GetDirectoryFromFullFilePathname(Slashed(checkin.m_localFilePath), folder, 0);
                GetFilenameFromFullFilePathname(Slashed(checkin.m_localFilePath), name);
                CMOXClientHiddenFile metadata(folder);
                uint64_t crc = 0;
                CZQString version;
                if (metadata.DoesHiddenFileExist() && metadata.GetMOXFileInfo(name, crc, nullptr, &version))
                    checkin.m_unnamedText2 = version;
            }
            return;
        }
        default:
            return;
    }
}

CommitRun::Outcome CommitRun::AfterEnd(CMOXChangelistCommitRun& run, uint8_t status) {
    if (status == kCmdStatusUnresolvedMergeConflicts) return HandleFailedMerges();
    if (status != kCmdStatusOK) {
        FailureListing(status);
        return Outcome::kNothing;
    }
    // The commit stands whatever the working folders' update leaves undone:
    // that is said, and waits in the folders' journals.
    if (m_results && m_results->GetCount() > 0) UpdateLocalFiles(run);
    // The attachments' failure, with or without results to bring up to date.
    if (m_attachStatus != 0) {
        CZQString prefix(
            "Committing the changelist was successful, but there was an error attempting to attach to %DFLP_L%:\n");
        QtReplaceRenamableFieldCodesInCZQString(prefix, m_doc);
        ErrorBox(m_attachStatus, prefix.GetSafeStringPtr(), m_attachError);
    }
    Finish();
    return Outcome::kCommitted;
}

void CommitRun::FailureListing(uint8_t status) {
    // The end's text, as it came.
    CZQString text = m_ended.text;
    // A reply without a reason of its own leaves the status's default text
    // as the last error: the per-file results say more.
    CZQString standard;
    MOXGetShownErrorTextForCmdStatus(status, standard);
    if (text == standard && m_results && m_results->GetCount() > 0) text = CZQString();
    // Without a text of the end's own, every failed file gets its line.
    const bool listFiles = text.IsEmpty();
    for (uint32_t i = 1; listFiles && m_results && i <= m_results->GetCount(); ++i) {
        const CMOXCommitChangelistResult* result = m_results->FetchCommitResultAt(i);
        if (!result || result->m_commandStatus == 0 || result->m_commandStatus == 89) continue;
        const CMOXChangelistEvent* event = m_changelist->GetEventAt(i);
        CZQString reason = result->m_errorText;
        if (reason.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(result->m_commandStatus, reason);
        text += "\n";
        text += event ? event->m_name : result->m_item;
        text += " failed: ";
        text += reason;
    }
    ErrorBox(status, "Error committing changelist: ", text);
    Finish();
}

bool CommitRun::UpdateLocalFiles(CMOXChangelistCommitRun& run) {
    m_progress->SetLabelText(CZQString("Updating local files..."));
    ProcessEvents();
    CMOXChangelistCommitRun::LocalHooks hooks;
    hooks.mainlineId = [this](const CMOXChangelistEvent& event) { return MainlineId(event); };
    hooks.place = [this](const CMOXChangelistEvent& event, const CMOXCommitChangelistResult& result,
                         const CZQString& target, bool writable) {
        return GetFromServer(event, result, target, writable);
    };
    hooks.leave = [this](const CMOXChangelistEvent& event, uint32_t position, const CZQString& target) {
        return LeftAsItIs(event, position, target);
    };
    // Each file once, however many of its steps were not done.
    hooks.undone = [this](const CMOXChangelistCommitRun::Undone& step) {
        if (!m_notPlaced.IsStringInList(step.path, false)) m_notPlaced.AddStringToList(step.path);
    };
    hooks.makeFolders = true;
    hooks.writableMetadata = true;
    const bool done = run.UpdateWorkingFolders(*m_results, hooks);
    if (m_keptEdited.GetCount() > 0) {
        CZQString text("These files changed while the changelist was committed and were left as they are:");
        for (uint32_t i = 1; i <= m_keptEdited.GetCount(); ++i) text += Cat("\n", ZQShownText(*m_keptEdited.GetStringAt(i), false));
        VRMessageBox(text, BoxParent(), QMessageBox::Warning);
    }
    if (m_notPlaced.GetCount() > 0) {
        CZQString text("These files could not be brought up to date after the commit:");
        for (uint32_t i = 1; i <= m_notPlaced.GetCount(); ++i) text += Cat("\n", ZQShownText(*m_notPlaced.GetStringAt(i), false));
        VRMessageBox(text, BoxParent(), QMessageBox::Warning);
    }
    return done;
}

bool CommitRun::EditedSinceUpload(size_t index, const CZQString& path) const {
    if (index >= m_uploaded.size() || !m_uploaded[index].known) return false;
    return !SameStamp(m_uploaded[index], StampOf(path));
}

const CZQString& CommitRun::MainlineId(const CMOXChangelistEvent& event) {
    if (m_mainlineIdLookedUp) return m_mainlineId;
    m_mainlineIdLookedUp = true;
    CZQString mainline;
    GetRootFromRepoPath(event.m_repository, mainline);
    CMOXClientCacheManager* cache = m_doc->ClientCache();
    const CMOXBranchTreeModel* model =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (model) m_mainlineId = model->FindMainlineUUIDByName(mainline);
    return m_mainlineId;
}

// The committed version through the desktop's get of one file, replacing
// what stands there (LeftAsItIs kept the user's own work out of its way).
bool CommitRun::GetFromServer(const CMOXChangelistEvent& event, const CMOXCommitChangelistResult& result,
                              const CZQString& target, bool writable) {
    // A checked-in file's line goes first: the get takes the copy as one it
    // has no record of.
    if (event.GetType() == kEventOptionsCheckIn) {
        CZQString folder, name;
        GetDirectoryFromFullFilePathname(Slashed(target), folder, 0);
        GetFilenameFromFullFilePathname(Slashed(target), name);
        CMOXClientHiddenFile metadata(folder);
        if (metadata.DoesHiddenFileExist()) {
            CZQFile::SetFileReadWrite(metadata.GetHiddenFilename());
            metadata.RemoveFile(name);
        }
    }
    CMOXProgressDlg progress(m_progress.get(), CZQString("Get"), true, g_ppixmapGet);
    CMOXDesktopGet get(&progress, m_doc, &progress);
    get.options.branch = event.m_branch;
    get.options.version = result.m_version;
    get.options.fileDate = kFileDateCurrent;
    get.options.editable = writable;
    return get.OneFile(ServerPath(event), Slashed(target), kWritableFileReplace, false).Ok();
}

bool CommitRun::LeftAsItIs(const CMOXChangelistEvent& event, uint32_t position, const CZQString& target) {
    if (event.GetType() == kEventOptionsAdd) {
        const auto& add = static_cast<const CMOXChangelistAddEvent&>(event);
        const bool same = Slashed(target) == Slashed(add.m_localFilePath);
        const CZQString& edited = same ? target : add.m_localFilePath;
        if (EditedSinceUpload(position, edited)) {
            m_keptEdited.AddStringToList(edited);
            return true;
        }
        // A file of that name already in the working folder is the user's
        // own: it is replaced only when it holds what was added. One that is
        // there but cannot be read cannot be shown to hold it, so it stays.
        if (!same && CZQFile::DoesFileExist(target, false) &&
            (!zq_access(target, 'r') || LocalCRC(target) != LocalCRC(add.m_localFilePath))) {
            m_keptEdited.AddStringToList(target);
            return true;
        }
        return false;
    }
    // An edit made while the commit ran is the user's work: kept as it is,
    // its metadata line untouched, so the file still shows as changed.
    if (EditedSinceUpload(position, target)) {
        m_keptEdited.AddStringToList(target);
        return true;
    }
    return false;
}

CommitRun::Outcome CommitRun::HandleFailedMerges() {
    if (!m_results || m_results->GetCount() == 0) {
        FailureListing(kCmdStatusUnresolvedMergeConflicts);
        return Outcome::kNothing;
    }
    bool merged = false;
    for (uint32_t i = 1; i <= m_results->GetCount(); ++i) {
        const CMOXCommitChangelistResult* result = m_results->FetchCommitResultAt(i);
        CMOXChangelistEvent* event = m_changelist->GetEventAtNonConst(i);
        if (!result || !event || result->m_commandStatus != kCmdStatusUnresolvedMergeConflicts ||
            event->GetType() != kEventOptionsCheckIn)
            continue;
        auto& checkin = static_cast<CMOXChangelistCheckInEvent&>(*event);
        CZQString name;
        GetFilenameFromFullFilePathname(Slashed(checkin.m_localFilePath), name);
        CZQString question("The automatic merge has failed.  Do you want to locally merge \"%1\" with the latest "
                           "server version?");
        question.ReplaceCharSequence("%1", ZQShownName(Cat(event->m_repository, "/", name)).GetSafeStringPtr());
        const int answer = VRAskBox(question, BoxParent(), QMessageBox::Warning, "&Merge locally", "&Skip this file",
                                    "Cancel check in", CZQString("Check In Files"), 0, 2);
        if (answer == 2) {
            Finish();
            return Outcome::kNothing;
        }
        if (answer == 0 && MergeLocally(checkin, checkin)) merged = true;
    }
    if (merged) {
        const int answer = VRAskBox(CZQString("Have all merge conflicts been resolved?"), BoxParent(),
                                    QMessageBox::Warning, "Yes, continue commit", "No, cancel commit",
                                    "Cancel check in", CZQString("Check In Files"), 0, 2);
        if (answer == 0) {
            Finish();
            m_progress.reset();
            return CMOXChangelistsPane::ProcessCommitChangelist(m_doc, m_parent, m_changelist, m_mainline, m_results);
        }
    }
    FailureListing(kCmdStatusUnresolvedMergeConflicts);
    return Outcome::kNothing;
}

// The two-way merge of the latest server version into the local file; the
// metadata line then names the version merged against. True once the merge
// ran (its own outcome is not judged).
bool CommitRun::MergeLocally(const CMOXChangelistCheckInEvent& event, CMOXChangelistCheckInEvent& target) {
    const CZQString local = Slashed(event.m_localFilePath);
    CZQString folder, name;
    GetDirectoryFromFullFilePathname(local, folder, 0);
    GetFilenameFromFullFilePathname(local, name);
    CMOXClientHiddenFile metadata(folder);
    uint64_t crc = 0;
    CVRDateTime time;
    CZQString version;
    uint32_t archiveId = 0, secondId = 0;
    if (!metadata.DoesHiddenFileExist() ||
        !metadata.GetMOXFileInfo(name, crc, &time, &version, nullptr, &archiveId, &secondId))
        return false;
    CMOXFileList* raw = nullptr;
    m_comms->GetFile(event.m_repository, event.m_branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* item = list && list->GetCount() >= 2 ? list->FetchMOXFileListObjAt(2) : nullptr;
    const int32_t fileType = item ? static_cast<int32_t>(item->m_fileType) : static_cast<int32_t>(kMOXFileTypeText);
    CZQString mergedWith;
    m_doc->LaunchMerge(event.m_branch, CZQString(), Cat(event.m_repository, "/", name), local, fileType,
                       CZQString("2"), BoxParent(), &mergedWith);
    CZQFile::SetFileReadWrite(metadata.GetHiddenFilename());
    metadata.UpdateServerFileInfo(name, crc, time, &version, &mergedWith, &archiveId, &secondId);
    target.m_skipServerAutoMerge = true;
    target.m_unnamedText1 = mergedWith;
    return true;
}

}  // namespace

CMOXChangelistsPane::CommitOutcome CMOXChangelistsPane::ProcessCommitChangelist(
    CMOXClientDoc* doc, QWidget* parent, CMOXChangelist* changelist, const CZQString& mainline,
    CMOXCommitChangelistResultList*& results) {
    if (!doc || !changelist || !doc->Comms()) return CommitOutcome::kNothing;
    CommitRun run(doc, parent, changelist, mainline, results);
    return run.Run();
}

bool CMOXChangelistsPane::DoCommitChangelist(CMOXChangelist* changelist) {
    if (!changelist || !m_doc || !m_doc->Comms()) return false;
    DeleteCachedCommitStatus();
    const CommitOutcome outcome = ProcessCommitChangelist(m_doc, this, changelist, m_mainline, m_commitResults);
    if (outcome == CommitOutcome::kCommitted && m_recentlyCommitted)
        m_recentlyCommitted->AddChangelist(changelist->Clone());
    return outcome != CommitOutcome::kNothing;
}

void CMOXChangelistsPane::slotactionCLCommitCL() {
    // The list brought up to date first.
    if (!m_inDialog && m_showingPending) Refresh();
    m_refreshAllowed = false;
    CMOXChangelist* changelist = nullptr;
    for (int i = 0; m_listChangelists && i < m_listChangelists->topLevelItemCount() && !changelist; ++i) {
        QTreeWidgetItem* row = m_listChangelists->topLevelItem(i);
        CMOXChangelist* candidate = row->isSelected() ? ChangelistOfRow(row) : nullptr;
        if (candidate && candidate->GetEventCount() > 0) changelist = candidate;
    }
    if (!changelist) {
        m_refreshAllowed = true;
        return;
    }
    if (changelist->GetEventCount() >= kLargeCommit &&
        !VRMessageBoxYesNo(CZQString("Warning: Committing a large number of files may take some time.\nDuring the "
                                     "commit, the database will not be accessible by other users.\nAre you sure you "
                                     "want to continue?"),
                           this, true, CZQString("Changelists"), QMessageBox::Warning)) {
        m_refreshAllowed = true;
        return;
    }
    // The reviews the commit touches, read before the list is rebuilt.
    std::vector<uint32_t> reviews;
    auto touch = [&reviews](uint32_t id) {
        if (std::find(reviews.begin(), reviews.end(), id) == reviews.end()) reviews.push_back(id);
    };
    touch(changelist->m_codeReviewID);
    for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist->GetEventAt(i);
        if (event && event->GetType() == kEventOptionsAdd)
            touch(static_cast<const CMOXChangelistAddEvent*>(event)->m_codeReviewID);
        if (event && event->GetType() == kEventOptionsCheckIn)
            touch(static_cast<const CMOXChangelistCheckInEvent*>(event)->m_codeReviewID);
    }
    if (DoCommitChangelist(changelist)) {
        m_stateDirty = true;
        SaveState();
        DeleteCachedChangelists();
        slotUpdateDialogDisplay();
        ChangeToFilesWasMade();
        CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
        const CMOXBranchTreeModel* model =
            cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
        std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByName(m_mainline, m_mainline) : nullptr);
        for (uint32_t id : reviews)
            if (branch && id != 0xFFFFFFFFu)
                cache->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(m_mainline, id, this);
    }
    m_refreshAllowed = true;
}
