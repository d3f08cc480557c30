// CMOXChangelistCommitRun: the server's commit queue of a pending
// changelist, as every front end runs it.
//
//   the start of the queue
//     -> one upload per add and check-in, in the changelist's order (the
//        server's own actions travel with the queue and send nothing)
//     -> the end of the queue, with a result per action and the outcome of
//        the tracker attachments.
//
// Before the queue, the checks every front end makes, in this order (each
// front end words a refusal itself, from Refused()):
//
//   actions at all -> the owner (when asked) -> the computer (when asked)
//     -> the local files of the adds and check-ins (missing ones; check-ins
//        without changes) -> the user keeps going without the unchanged ones
//     -> the electronic signature a target state asks for -> the local files
//        once more (when asked)
//
// A failure stops the run where it happens, its text taken there: the queue
// left open is dropped by the server with the session.
//
// The working folders (UpdateWorkingFolders, CMOXChangelistCommitLocal.cpp):
// after the checks and the front end's queueing, before the queue starts,
// each check-in and add of a file in a working folder (under the name the
// server gives it) has its intent in that folder's journal, in a check-in's
// form (CMOXTransferEngine::CheckinIntent). After the end, each added and
// checked-in file is brought to what the server committed:
//
//   the metadata file's header brought to the action's branch and repository
//     -> the committed version placed (the front end's transfer), or the
//        added file copied into its working folder
//     -> its line written
//     -> the local copy left read-only, writable or removed as the action asks
//
// An action whose local work is all done lets its intent go; one that is not
// keeps it, and what was not done is handed to the front end to tell. A run
// that stops before the end has committed nothing and lets every intent go;
// one whose end's answer never came keeps them (whether the server committed
// is not known). Once the run is over, the next listing, check-in or add in a
// folder (of another process, or of this one) finishes what is left there as
// it finishes a killed check-in (CMOXTransferEngine::FinishKilledCheckins).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"

class CElectronicSignature;
class CMOXCachedClientHiddenFile;
class CMOXChangelist;
class CMOXChangelistAddEvent;
class CMOXChangelistCheckInEvent;
class CMOXChangelistEvent;
class CMOXCommitChangelistResult;
class CMOXComms;
class CMOXTransferChannel;
class CMOXCommitChangelistResultList;
class CMOXProgressTarget;
class CMOXStateList;
class CZQRequest;
class CZQRequestResponse;
namespace ZQTempJournal {
class Hold;
}

struct CMOXChangelistCommitOptions {
    CZQString mainline;
    CMOXChangelist* changelist = nullptr;
    // Carried by every upload when set.
    const CElectronicSignature* signature = nullptr;
    // The desktop's rule: an action of a kind the queue does not know fails
    // its upload (11, without a text); otherwise it is passed over.
    bool refuseUnknownActions = false;

    // The checks before the queue; off, the run starts the queue at once.
    bool check = false;
    // When given, the changelist must be this user's and come from this
    // computer (compared without case).
    std::optional<CZQString> user;
    std::optional<CZQString> computer;
    // How a check-in's local file shows it holds no change against its
    // metadata line: by its checksum alone, or the desktop's way (its time,
    // then its checksum).
    enum class Unchanged { kByChecksum, kByTimeAndChecksum };
    Unchanged unchangedBy = Unchanged::kByChecksum;
    // A removal counts as a change of the changelist.
    bool removalsAreChanges = false;
    // The local files are looked at again after the signature was asked for.
    bool recheckBeforeQueue = false;
};

class CMOXChangelistCommitRun {
public:
    // Where the run stopped.
    enum class Stage { kNone, kChecks, kStart, kUpload, kCancelled, kEnd };
    // Which check before the queue refused (Stage::kChecks).
    enum class Check {
        kNone,
        kNoActions,        // the changelist holds no action
        kOtherUser,        // another user's changelist
        kOtherComputer,    // made on another computer
        kMissing,          // local files gone (MissingFiles())
        kNoChanges,        // no check-in holds a change
        kUnchangedKept,    // the user stopped at the unchanged files (Unchanged())
        kNotSigned,        // the signature was not given
        kMissingAtQueue,   // a local file gone by the time the queue was to start
    };
    // A front end's own exchange: the reply (when one came) and the result.
    using Send = std::function<CMOXResult(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply)>;
    struct Hooks {
        // Before each action (1-based position), sent or not: the front
        // end's progress and its last changes to the action.
        std::function<void(CMOXChangelistEvent& action, uint32_t position)> sending;
        // Asked before each action and once more after the last; true
        // cancels the run there, before the end.
        std::function<bool()> cancelled;
        // Before the end of the queue is asked for.
        std::function<void()> ending;

        // The checks' hooks. Where the front end keeps a client-side result
        // per action (its repository and name, marked when its local file is
        // missing): asked once the changelist holds actions.
        std::function<CMOXCommitChangelistResultList*()> checkResults;
        // The workflow states, asked once, when an action names one.
        std::function<const CMOXStateList*()> states;
        // Some check-ins hold no change: true keeps going without them.
        std::function<bool(const CZQStringList& unchanged)> keepGoing;
        // A target state asks for a signature (the first such state): true
        // once given; signature is then sent with every upload.
        std::function<bool(uint32_t state, std::unique_ptr<CElectronicSignature>& signature)> sign;
        // After the checks, before the queue's connection: the front end's
        // own connect and progress. A failure stops the run at the start.
        std::function<CMOXResult()> queueing;
    };

    // A step of the working folders' update that could not be done.
    struct Undone {
        enum Kind {
            kOutsideFolder,  // the added file's name would leave its working folder
            kNoFolder,       // the added file's working folder could not be made
            kNotPlaced,      // the committed version could not be placed
            kNotCopied,      // the added file could not be copied into its working folder
            kNotRecorded,    // the file's line could not be written in folder's metadata file
        };
        Kind kind = kNotPlaced;
        uint32_t position = 0;  // the action's, 1-based
        CZQString path;         // the local file (kOutsideFolder: the action's own local path)
        CZQString folder;       // its working folder
        CZQString name;         // the file's name on the server
        // The system's error of the step that failed (errno), 0 when there is
        // none to name (a refusal of the client's own, a failure the front
        // end told itself).
        int error = 0;
    };
    // What a front end adds to the working folders' update.
    struct LocalHooks {
        // The mainline's id text that a metadata file's header records, asked
        // each time a header is brought to an action's branch and repository.
        std::function<CZQString(const CMOXChangelistEvent& action)> mainlineId;
        // Places the committed version of the action (result.m_version) at
        // target, writable or read-only: the front end's own transfer, which
        // tells a failure of its own (a lost connection). False: not placed.
        std::function<bool(const CMOXChangelistEvent& action, const CMOXCommitChangelistResult& result,
                           const CZQString& target, bool writable)>
            place;
        // Before an action's local work (target: where its file stands or is
        // to go): true leaves the file untouched and unrecorded, which the
        // front end tells itself (an edit made while the commit ran).
        std::function<bool(const CMOXChangelistEvent& action, uint32_t position, const CZQString& target)> leave;
        // A step not done, in the order met.
        std::function<void(const Undone& step)> undone;
        // An added file's missing working folder is made (without parents).
        bool makeFolders = false;
        // A metadata file is made writable before it is written.
        bool writableMetadata = false;
    };

    // Through a communications object (progress: shown while the end is
    // awaited).
    explicit CMOXChangelistCommitRun(CMOXComms& comms, CMOXProgressTarget* progress = nullptr);
    // Through a transfer channel (the command line's road): a failed
    // exchange is the channel's status (16 when it gave none) and text; the
    // end of the queue must be answered by its own reply.
    explicit CMOXChangelistCommitRun(CMOXTransferChannel& channel);
    ~CMOXChangelistCommitRun();
    CMOXChangelistCommitRun(const CMOXChangelistCommitRun&) = delete;
    CMOXChangelistCommitRun& operator=(const CMOXChangelistCommitRun&) = delete;

    // The result's path: the action whose upload failed (repository/name),
    // or the first missing local file.
    CMOXResult Run(const CMOXChangelistCommitOptions& options, Hooks hooks = Hooks());
    // Shown while the end is awaited (a progress the queueing hook made).
    void SetProgress(CMOXProgressTarget* progress) { m_progress = progress; }

    Stage StoppedAt() const { return m_stage; }
    Check Refused() const { return m_refused; }
    // The local files found missing, in the changelist's order.
    const CZQStringList& MissingFiles() const { return m_missing; }
    // The check-ins found without changes, in the changelist's order.
    const CZQStringList& Unchanged() const { return m_unchanged; }
    uint32_t FailedPosition() const { return m_failedAt; }  // 0: none
    // The end's results, one per action (null when none came).
    CMOXCommitChangelistResultList* Results() const { return m_results.get(); }
    CMOXCommitChangelistResultList* ReleaseResults() { return m_results.release(); }
    uint8_t AttachStatus() const { return m_attachStatus; }
    const CZQString& AttachError() const { return m_attachError; }

    // After a run that ended with its results: brings each added and
    // checked-in file of the run's changelist up to date from its result
    // (results pairs with the changelist's actions by position). False when
    // an action's local work could not all be done: each step not done is
    // handed to hooks.undone, and that action's intent waits in its folder's
    // journal.
    bool UpdateWorkingFolders(const CMOXCommitChangelistResultList& results, const LocalHooks& hooks);
    // Whether the action at a 1-based position still has its intent in a
    // journal.
    bool HoldsIntent(uint32_t position) const;

private:
    CMOXResult Checks(const CMOXChangelistCommitOptions& options, const Hooks& hooks);
    CMOXResult Refuse(Check check);
    static bool HoldsNoChange(const CMOXChangelistCheckInEvent& checkin, CMOXChangelistCommitOptions::Unchanged by);
    CMOXResult Queue(const CMOXChangelistCommitOptions& options, const Hooks& hooks);
    CMOXResult Start(const CMOXChangelistCommitOptions& options);
    CMOXResult Upload(CMOXChangelistEvent& action, const CMOXChangelistCommitOptions& options);
    CMOXResult End();
    // The intents of the changelist's check-ins and adds, into their folders'
    // journals; a folder whose journal cannot take them: none is left and
    // the result says so (nothing is to be committed).
    CMOXResult Journal(const CMOXChangelist& changelist);
    // Lets go of the intent of the action at a 1-based position (its work is
    // done, or it was not committed); 0: of every action.
    void Settle(uint32_t position);
    bool UpdateAdd(const CMOXChangelistAddEvent& action, const CMOXCommitChangelistResult& result, uint32_t position,
                   const LocalHooks& hooks);
    bool UpdateCheckIn(const CMOXChangelistCheckInEvent& action, const CMOXCommitChangelistResult& result,
                       uint32_t position, const LocalHooks& hooks);
    // Brings the metadata file's header to the action's branch and repository
    // (made when there is none).
    static void PrepareHeader(CMOXCachedClientHiddenFile& metadata, const CMOXChangelistEvent& action,
                              const CMOXCommitChangelistResult& result, const LocalHooks& hooks);

    CMOXComms* m_comms = nullptr;
    CMOXProgressTarget* m_progress = nullptr;
    Send m_send;
    Stage m_stage = Stage::kNone;
    Check m_refused = Check::kNone;
    CZQStringList m_missing;
    CZQStringList m_unchanged;
    std::unique_ptr<CElectronicSignature> m_signature;
    uint32_t m_failedAt = 0;
    std::unique_ptr<CMOXCommitChangelistResultList> m_results;
    uint8_t m_attachStatus = 0;
    CZQString m_attachError;
    const CMOXChangelist* m_changelist = nullptr;  // the last run's
    struct Intent {
        std::string folder;  // empty: none
        std::string text;
    };
    std::vector<Intent> m_intents;  // by action position - 1
    // From the intents' writing to the working folders' update: what the run
    // leaves unsettled when it goes is a killed run's to this process's next
    // command there as well, never before (a get inside the update holds the
    // journal of its own).
    std::unique_ptr<ZQTempJournal::Hold> m_hold;
};
