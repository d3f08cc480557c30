/*
 * Sends the requests that start, follow and end a conversion or upgrade job on the server, over
 * two routes. Functions given a CMOXComms return a bare status byte, and those given a
 * CMOXTransferChannel return a CMOXResult that carries a text too. Most hand the exchange helper a
 * handler that unpacks the typed reply into the caller's references. Nothing is kept here between
 * calls: a started job is followed by asking for its status again until the state is kFinished or
 * kStopped.
 */
#include "comms/CMOXCommsConversion.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXCommsExchange.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"

namespace {

// The handler for replies whose status is all that matters: the exchange needs one, and this reads
// nothing from the reply.
uint8_t TakeNothing(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

}  // namespace

// An exchange that went well is not yet a started conversion: the reply must also exist and must
// not report a failed validation.
uint8_t MOXStartServerDatabaseConversion(CMOXComms& comms, const CZQDbRDBMSConnection& connection) {
    CMOXRequestChangeConvertServerDBResp* raw = nullptr;
    const uint8_t status = comms.ChangeConvertServerDB(connection, true, false, false, raw);
    // Takes ownership before the status is looked at, so the reply is freed on each of the returns
    // below.
    std::unique_ptr<CMOXRequestChangeConvertServerDBResp> reply(raw);
    if (status != CMOXCommsStatus::kOK) return status;
    if (!reply) return CMOXCommsStatus::kNoPayload;
    if (reply->m_validationFailed) {
        CZQString why;
        reply->GetErrorText(why);
        // The server may refuse without a reason; this keeps the last error from being empty then.
        if (why.IsEmpty()) why = "The new server database location failed validation.";
        comms.SetLastErrorMessage(why);
        return CMOXCommsStatus::kNoPayload;
    }
    return status;
}

// A check and a real start are the same request and differ only in m_checkOnly, so a wrong flag
// here starts the conversion.
uint8_t MOXConvertMainlineToConnection(CMOXComms& comms, const CZQString& mainline, uint32_t connectionId,
                                       bool checkOnly) {
    CMOXRequestConvertMainline request;
    request.m_mainline = mainline;
    request.m_connectionId = connectionId;
    request.m_checkOnly = checkOnly ? 1 : 0;
    return MOXExchange<CZQRequestResponse>(comms, request, TakeNothing);
}

uint8_t MOXUpgradeRDBMSLocation(CMOXComms& comms, const CZQString& source) {
    // Needed only because the call wants a variable to write to; its value is dropped and the
    // caller learns the outcome from the status.
    uint32_t check = 0;
    return comms.UpgradeMainlineBranch(".", nullptr, source, false, 0, check, nullptr, nullptr, nullptr, false);
}

uint8_t MOXGetConvertServerDBStatus(CMOXComms& comms, CZQString& notes, int32_t& code) {
    CMOXRequestConvertServerDBStatus request;
    return MOXExchange<CMOXRequestConvertServerDBStatusResp>(
        comms, request, [&](CMOXRequestConvertServerDBStatusResp& reply) {
            // Tested before the assignments, so that a caller looping on code does not act on a
            // half-read state.
            if (!reply.IsComplete()) return CMOXCommsStatus::kNoPayload;
            notes = reply.m_progress;
            code = reply.m_state;
            return CMOXCommsStatus::kOK;
        });
}

uint8_t MOXEndConvertServerDBProcess(CMOXComms& comms, bool switchTo, const CZQDbRDBMSConnection* connection) {
    CMOXRequestEndConvertServerDBProcess request;
    request.m_switchToNewLocation = switchTo ? 1 : 0;
    if (switchTo && connection) request.m_destination.CopyFrom(*connection);
    return MOXExchange<CZQRequestResponse>(comms, request, TakeNothing);
}

// Checked at compile time: if the server's finished state moved from 13 to another number, the
// build would stop, where otherwise a loop waiting for 13 would miss the end of the job.
static_assert(CMOXConversionState::kFinished == CMOXRequestConvertServerDBStatusResp::kStateFinished &&
                  CMOXConversionState::kStopped == CMOXRequestConvertServerDBStatusResp::kStateStopped,
              "the conversion states are the server's");

CMOXResult MOXGetConflictingStatesAndWorkflows(CMOXTransferChannel& channel, const CZQString& mainline,
                                               std::unique_ptr<CMOXStateList>& states,
                                               std::unique_ptr<CMOXWorkflowList>& workflows) {
    // Cleared before the exchange, so after a failure the caller holds null and not the lists of
    // an earlier call.
    states.reset();
    workflows.reset();
    CMOXRequestConflictingStatesAndWorkflows request;
    request.m_locationGiven = 0;
    request.m_mainline = mainline;
    return MOXExchangeWholeOn<CMOXRequestConflictingStatesAndWorkflowsResp>(
        channel, request, [&](CMOXRequestConflictingStatesAndWorkflowsResp& reply) {
            // The lists are moved out, since the reply does not outlive the exchange; the caller
            // owns them from here.
            states = std::move(reply.m_states);
            workflows = std::move(reply.m_workflows);
        });
}

CMOXResult MOXGetConflictingCustomFields(CMOXTransferChannel& channel, const CZQString& mainline,
                                         std::unique_ptr<CMOXCustomFieldList>& fields) {
    fields.reset();
    CMOXRequestConflictingCustomFields request;
    request.m_locationGiven = 0;
    request.m_mainline = mainline;
    return MOXExchangeWholeOn<CMOXRequestConflictingCustomFieldsResp>(
        channel, request,
        [&](CMOXRequestConflictingCustomFieldsResp& reply) { fields = std::move(reply.m_fields); });
}

// Two things can fail: the exchange, reported in result, and the upgrade itself, reported by the
// status inside the reply and kept in inner. For example, a good exchange whose reply carries
// status 94 and no text returns 94 with the default text for it.
CMOXResult MOXStartMainlineUpgrade(CMOXTransferChannel& channel, const CZQString& mainline,
                                   const CZQString& destination, bool ignoreErrors) {
    CMOXRequestUpgradeMainline request;
    request.m_destination = destination;
    request.m_mainline = mainline;
    request.m_upgradeFlag = 1;
    request.m_ignoreErrors = ignoreErrors ? 1 : 0;
    CMOXResult inner;
    CMOXResult result = MOXExchangeOn<CZQRequestResponse>(channel, request, [&](CZQRequestResponse& reply) {
        if (reply.GetCommandStatus() == kCmdStatusOK) return;
        inner.status = reply.GetCommandStatus();
        inner.text = reply.GetErrorTextRef();
        if (inner.text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(inner.status, inner.text);
    });
    // A failed exchange takes precedence. Otherwise inner is returned, which is still in its
    // initial OK state when the reply's status was OK.
    return result.Ok() ? inner : result;
}

CMOXResult MOXGetConversionStatus(CMOXTransferChannel& channel, CZQString& notes, int32_t& state, bool& valid) {
    // Set first, because the handler does not run when the exchange fails.
    valid = false;
    CMOXRequestConvertServerDBStatus request;
    return MOXExchangeOn<CMOXRequestConvertServerDBStatusResp>(
        channel, request, [&](CMOXRequestConvertServerDBStatusResp& reply) {
            // Unlike MOXGetConvertServerDBStatus, the notes and state are written even when this
            // turns out false, so valid has to be tested before state is used.
            valid = reply.IsComplete() && reply.GetCommandStatus() == kCmdStatusOK;
            notes = reply.m_progress;
            state = reply.m_state;
        });
}
