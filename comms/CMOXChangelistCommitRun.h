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
// left open is dropped by the server with the session. The working folders
// after the queue stay with the front ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"

class CElectronicSignature;
class CMOXChangelist;
class CMOXChangelistCheckInEvent;
class CMOXChangelistEvent;
class CMOXComms;
class CMOXTransferChannel;
class CMOXCommitChangelistResultList;
class CMOXProgressTarget;
class CMOXStateList;
class CZQRequest;
class CZQRequestResponse;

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
    // computer (compared without case; a changelist that names no computer
    // is not refused for it).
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
        // Asked after each action; true cancels the run before the end.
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

private:
    CMOXResult Checks(const CMOXChangelistCommitOptions& options, const Hooks& hooks);
    CMOXResult Refuse(Check check);
    static bool HoldsNoChange(const CMOXChangelistCheckInEvent& checkin, CMOXChangelistCommitOptions::Unchanged by);
    CMOXResult Queue(const CMOXChangelistCommitOptions& options, const Hooks& hooks);
    CMOXResult Start(const CMOXChangelistCommitOptions& options);
    CMOXResult Upload(CMOXChangelistEvent& action, const CMOXChangelistCommitOptions& options);
    CMOXResult End();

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
};
