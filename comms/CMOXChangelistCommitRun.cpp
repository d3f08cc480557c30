#include "comms/CMOXChangelistCommitRun.h"

#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXChangelist.h"

CMOXChangelistCommitRun::CMOXChangelistCommitRun(CMOXComms& comms, CMOXProgressTarget* progress)
    : m_comms(&comms), m_progress(progress) {}

CMOXChangelistCommitRun::CMOXChangelistCommitRun(Send send) : m_send(std::move(send)) {}

CMOXChangelistCommitRun::~CMOXChangelistCommitRun() = default;

CMOXResult CMOXChangelistCommitRun::Start(const CMOXChangelistCommitOptions& options) {
    const uint32_t id = options.changelist->GetDBRecordID();
    if (m_comms) {
        const uint8_t status = m_comms->StartChangelistCommit(options.mainline, id);
        return CMOXResult::Of(status, status == kCmdStatusOK ? CZQString() : m_comms->GetLastErrorMessage());
    }
    CMOXRequestStartChangelistCommitQueue start;
    CMOXComms::PrepareStartChangelistCommit(start, options.mainline, id);
    std::unique_ptr<CZQRequestResponse> reply;
    return m_send(start, reply);
}

CMOXResult CMOXChangelistCommitRun::Upload(CMOXChangelistEvent& action, const CMOXChangelistCommitOptions& options) {
    CMOXResult result;
    const int32_t type = action.GetType();
    if (type == kEventOptionsAdd) {
        auto& add = static_cast<CMOXChangelistAddEvent&>(action);
        if (m_comms) {
            result.status = m_comms->SendAddFileForChangelistCommit(&add, options.signature);
        } else {
            CMOXRequestAddFile upload;
            CMOXComms::PrepareAddForChangelistCommit(upload, add, options.signature);
            std::unique_ptr<CZQRequestResponse> reply;
            return m_send(upload, reply);
        }
    } else if (type == kEventOptionsCheckIn) {
        auto& checkin = static_cast<CMOXChangelistCheckInEvent&>(action);
        if (m_comms) {
            result.status = m_comms->SendCheckInFileForChangelistCommit(&checkin, options.signature);
        } else {
            CMOXRequestCheckinFile upload;
            CMOXComms::PrepareCheckInForChangelistCommit(upload, checkin, options.signature);
            std::unique_ptr<CZQRequestResponse> reply;
            return m_send(upload, reply);
        }
    } else if (type == kEventOptionsRemove || type == kEventOptionsRename || type == kEventOptionsCreateRepository ||
               type == kEventOptionsMove || !options.refuseUnknownActions) {
        // The server carries it out with the queue.
        return result;
    } else {
        return CMOXResult::Of(kCmdStatusInvalidParameter);
    }
    if (!result.Ok()) result.text = m_comms->GetLastErrorMessage();
    return result;
}

CMOXResult CMOXChangelistCommitRun::End() {
    if (m_comms) {
        CMOXCommitChangelistResultList* results = nullptr;
        CMOXResult result;
        result.status = m_comms->EndChangelistCommit(results, m_attachStatus, m_attachError, m_progress);
        m_results.reset(results);
        if (!result.Ok()) result.text = m_comms->GetLastErrorMessage();
        return result;
    }
    CMOXRequestEndChangelistCommitQueue end;
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXResult result = m_send(end, reply);
    if (auto* ended = dynamic_cast<CMOXRequestEndChangelistCommitQueueResp*>(reply.get())) {
        m_results.reset(ended->ReleaseResults());
        m_attachStatus = ended->m_attachStatus;
        m_attachError = ended->m_attachError;
    }
    return result;
}

CMOXResult CMOXChangelistCommitRun::Run(const CMOXChangelistCommitOptions& options, Hooks hooks) {
    m_stage = Stage::kNone;
    m_failedAt = 0;
    m_results.reset();
    m_attachStatus = 0;
    m_attachError = CZQString();
    if (!options.changelist) return CMOXResult::Of(kCmdStatusInvalidParameter);
    // The queue belongs to the session: the connection is held from its
    // start to its end.
    if (m_comms) {
        const uint8_t connected = m_comms->ServerConnect(false);
        if (connected != kCmdStatusOK) {
            m_stage = Stage::kStart;
            return CMOXResult::Of(connected, m_comms->GetLastErrorMessage());
        }
    }
    const CMOXResult result = Queue(options, hooks);
    if (m_comms) m_comms->ServerDisconnect(false);
    return result;
}

CMOXResult CMOXChangelistCommitRun::Queue(const CMOXChangelistCommitOptions& options, const Hooks& hooks) {
    CMOXResult result = Start(options);
    if (!result.Ok()) {
        m_stage = Stage::kStart;
        return result;
    }
    for (uint32_t i = 1; i <= options.changelist->GetEventCount(); ++i) {
        CMOXChangelistEvent* action = options.changelist->GetEventAtNonConst(i);
        if (!action) continue;
        if (hooks.sending) hooks.sending(*action, i);
        result = Upload(*action, options);
        if (!result.Ok()) {
            m_stage = Stage::kUpload;
            m_failedAt = i;
            GetFullFilePathnameFromDirectoryAndFilename(action->m_repository, action->m_name, result.path);
            return result;
        }
        if (hooks.cancelled && hooks.cancelled()) {
            m_stage = Stage::kCancelled;
            return CMOXResult::Of(kCmdStatusCancelled);
        }
    }
    if (hooks.ending) hooks.ending();
    result = End();
    if (!result.Ok()) m_stage = Stage::kEnd;
    return result;
}
