// CMOXChangelistCommitRun: the server's commit queue of a pending
// changelist, as every front end runs it.
//
//   the start of the queue
//     -> one upload per add and check-in, in the changelist's order (the
//        server's own actions travel with the queue and send nothing)
//     -> the end of the queue, with a result per action and the outcome of
//        the tracker attachments.
//
// A failure stops the run where it happens, its text taken there: the queue
// left open is dropped by the server with the session. The checks before
// the queue and the working folders after it stay with the front ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "comms/CMOXResult.h"

class CElectronicSignature;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXComms;
class CMOXCommitChangelistResultList;
class CMOXProgressTarget;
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
};

class CMOXChangelistCommitRun {
public:
    // Where the run stopped.
    enum class Stage { kNone, kStart, kUpload, kCancelled, kEnd };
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
    };

    // Through a communications object (progress: shown while the end is
    // awaited).
    explicit CMOXChangelistCommitRun(CMOXComms& comms, CMOXProgressTarget* progress = nullptr);
    // Through a front end's own exchange.
    explicit CMOXChangelistCommitRun(Send send);
    ~CMOXChangelistCommitRun();
    CMOXChangelistCommitRun(const CMOXChangelistCommitRun&) = delete;
    CMOXChangelistCommitRun& operator=(const CMOXChangelistCommitRun&) = delete;

    // The result's path: the action whose upload failed (repository/name).
    CMOXResult Run(const CMOXChangelistCommitOptions& options, Hooks hooks = Hooks());

    Stage StoppedAt() const { return m_stage; }
    uint32_t FailedPosition() const { return m_failedAt; }  // 0: none
    // The end's results, one per action (null when none came).
    CMOXCommitChangelistResultList* Results() const { return m_results.get(); }
    CMOXCommitChangelistResultList* ReleaseResults() { return m_results.release(); }
    uint8_t AttachStatus() const { return m_attachStatus; }
    const CZQString& AttachError() const { return m_attachError; }

private:
    CMOXResult Queue(const CMOXChangelistCommitOptions& options, const Hooks& hooks);
    CMOXResult Start(const CMOXChangelistCommitOptions& options);
    CMOXResult Upload(CMOXChangelistEvent& action, const CMOXChangelistCommitOptions& options);
    CMOXResult End();

    CMOXComms* m_comms = nullptr;
    CMOXProgressTarget* m_progress = nullptr;
    Send m_send;
    Stage m_stage = Stage::kNone;
    uint32_t m_failedAt = 0;
    std::unique_ptr<CMOXCommitChangelistResultList> m_results;
    uint8_t m_attachStatus = 0;
    CZQString m_attachError;
};
