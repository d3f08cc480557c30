// Custom field, workflow and trigger operations of the communications layer.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXServerProgress.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestTrigger.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {

// Positions in the server's timestamp list, this one for custom fields and the next for workflows.
// Each is read with TimestampAt once the matching reply has been accepted.
constexpr uint32_t kCustomFieldsTimestamp = 7;
constexpr uint32_t kWorkflowTimestamp = 8;
constexpr uint32_t kMaxEndingBytes = 32;

// For requests that are answered with a status alone: the reply is not looked at.
uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

// A non-empty ending the server gives a received file's name: one plain name
// piece (letters, digits, ".", "_", "-"), not "." or "..", at most 32 bytes.
bool IsPlainEnding(const CZQString& ending) {
    const uint32_t n = ending.GetLength();
    // Length comes first: an empty ending is refused, as is one of 33 bytes, before any character
    // is read.
    if (n == 0 || n > kMaxEndingBytes) return false;
    const char* s = ending.GetSafeStringPtr();
    // Stays true only while every character so far is a dot. ".", ".." and "..." end with it true
    // and are refused; in ".svg" the "s" clears it, and the ending passes.
    bool allDots = true;
    for (uint32_t i = 0; i < n; ++i) {
        const char c = s[i];
        // An allow-list: a slash, a space, a control character or a byte outside ASCII is refused.
        // With no slash possible, the ending cannot move the file into another directory.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
        allDots = allDots && c == '.';
    }
    return !allDots;
}

}  // namespace

// ---------------------------------------------------------------- custom fields

uint8_t CMOXComms::GetCustomFieldDefinitions(CMOXCustomFieldList*& definitions, CVRDateTime& when) {
    // Cleared first, so the caller gets null on every failure, including one where no reply
    // arrives.
    definitions = nullptr;
    CMOXRequestGetCustomFieldDefinitions request;
    return RunOperation<CMOXRequestGetCustomFieldDefinitionsResp>(
        request, [&](CMOXRequestGetCustomFieldDefinitionsResp& reply) {
            UpdateCacheTimestamp(reply.m_timestamps.get());
            // Both a reply that was cut short and one without the list are failures. A partial
            // list must not reach the caller, who would take the fields left out as not defined.
            if (!reply.IsComplete() || !reply.m_definitions) {
                m_lastError = "The server sent no custom field definitions.";
                return CMOXCommsStatus::kNoPayload;
            }
            TimestampAt(reply.m_timestamps.get(), kCustomFieldsTimestamp, when);
            // Ownership passes to the caller. Taken only after the test above, so a refused reply
            // keeps its definitions and frees them itself.
            definitions = reply.TakeDefinitions();
            return CMOXCommsStatus::kOK;
        });
}

// One request serves both adding and changing; isNew tells the server which. The field is passed
// by pointer and must stay alive until the call returns.
uint8_t CMOXComms::ChangeCustomFieldDefinition(const CMOXCustomField* field, bool isNew) {
    CMOXRequestChangeCustomFieldDefinition request(field, isNew);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Works both ways: deleted true marks the fields as deleted, false takes the mark away again.
uint8_t CMOXComms::SetCustomFieldDeleted(const CAdvDynamicArray& fieldIds, bool deleted) {
    CMOXRequestSetCustomFieldDeleted request;
    // The array counts from 1, so the last id is at GetCount(). An empty array sends the request
    // without ids.
    for (uint32_t i = 1; i <= fieldIds.GetCount(); ++i) request.AddFieldID(fieldIds.GetUInt32At(i));
    request.m_deleted = deleted;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// No positions are passed separately, so the list must already be in the wanted order when it gets
// here.
uint8_t CMOXComms::SetCustomFieldDefinitionsOrder(const CMOXCustomFieldList* definitions) {
    CMOXRequestSetCustomFieldDefinitionsOrder request;
    request.SetDefinitions(definitions);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::SetCustomFieldValues(const CZQString& branch, const CZQString& filePath,
                                        const CMOXCustomFieldValueList* values) {
    CMOXRequestSetCustomFieldValues request;
    request.m_branch = branch;
    // One file, so the item list gets a single path. For several items with bulk values,
    // PrepareSetCustomFieldValuesBulk fills the same kind of request.
    request.m_items.AddStringToList(filePath);
    request.SetValues(values);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Expects a request already filled by PrepareSetCustomFieldValuesBulk. It uses
// ExchangeWithProgress instead of RunOperation, so that progress can be reported while the server
// works through the items.
uint8_t CMOXComms::SetCustomFieldValuesBulk(CMOXRequestSetCustomFieldValues& request, CMOXProgressTarget* progress) {
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, true, reply);
    // The reply is handed over as a plain pointer and is freed here whatever the status. If none
    // came it is still null, and delete does nothing.
    delete reply;
    return status;
}

void CMOXComms::PrepareSetCustomFieldValuesBulk(CMOXRequestSetCustomFieldValues& request, const CZQString& branch,
                                                const CZQStringList& items, bool repository, bool recursive,
                                                const CMOXBulkCustomFieldValueList* values) {
    request.m_branch = branch;
    // Emptied before the new items go in, so a request used a second time does not carry the paths
    // of the first.
    request.m_items.EmptyListAndDeleteContents();
    request.m_items.AddStringListToList(items);
    request.m_repositoryGiven = repository;
    request.m_recursive = recursive;
    // The single-file values are cleared so that the request carries the bulk values alone.
    request.SetValues(nullptr);
    request.SetBulkValues(values);
}

// Sends the resolved fields, states and workflows for one mainline in a single request. The three
// lists go in as plain pointers, and owned is passed on as the request's setting for deleting
// them. It must match who really frees the lists, or they are freed twice or not at all.
uint8_t CMOXComms::AddDeleteResolvedCustomFieldStateWorkflows(const CZQString& mainline, CMOXCustomFieldList* fields,
                                                              CMOXStateList* states, CMOXWorkflowList* workflows,
                                                              bool owned) {
    CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow request;
    request.m_mainline = mainline;
    request.m_customFields = fields;
    request.m_states = states;
    request.m_workflows = workflows;
    request.SetNeedToDeleteFlags(owned);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::GetConflictingCustomFieldsForMainline(CMOXCustomFieldList*& fields, const CZQString& mainline,
                                                         bool locationGiven) {
    fields = nullptr;
    CMOXRequestConflictingCustomFields request;
    request.m_locationGiven = locationGiven ? 1 : 0;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestConflictingCustomFieldsResp>(
        request, [&](CMOXRequestConflictingCustomFieldsResp& reply) {
            // Only a reply that was cut short fails. A complete one without fields gives kOK with
            // fields null, which means no conflicts, so callers test the pointer before using it.
            if (!reply.IsComplete()) {
                m_lastError = "The server's list of conflicting custom fields was cut short.";
                return CMOXCommsStatus::kNoPayload;
            }
            fields = reply.m_fields.release();
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::GetConflictingStatesAndWorkflowsForMainline(CMOXStateList*& states, CMOXWorkflowList*& workflows,
                                                               const CZQString& mainline, bool locationGiven) {
    states = nullptr;
    workflows = nullptr;
    CMOXRequestConflictingStatesAndWorkflows request;
    request.m_locationGiven = locationGiven ? 1 : 0;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestConflictingStatesAndWorkflowsResp>(
        request, [&](CMOXRequestConflictingStatesAndWorkflowsResp& reply) {
            if (!reply.IsComplete()) {
                m_lastError = "The server's list of conflicting states and workflows was cut short.";
                return CMOXCommsStatus::kNoPayload;
            }
            // Both are released after the completeness test, so the caller does not get one list
            // from a broken reply. Each can be null on its own when the status is kOK.
            states = reply.m_states.release();
            workflows = reply.m_workflows.release();
            return CMOXCommsStatus::kOK;
        });
}

// ---------------------------------------------------------------- workflows

namespace {
// Fills one state change for one item. MOXSetState sends it alone; SetStates puts one for each
// item into a bundle, so a field added here reaches both.
void FillSetState(const CZQString& branch, const CZQString& itemPath, const CZQString& version, uint32_t stateId,
                  const CZQString& comment, bool recursive, const CElectronicSignature* signature,
                  CMOXRequestSetState& request) {
    request.m_branch = branch;
    request.m_itemPath = itemPath;
    request.m_version = version;
    request.m_stateID = stateId;
    request.m_comment = comment;
    request.m_recursive = recursive ? 1 : 0;
    request.AttachSignature(signature);
}
}  // namespace

CMOXResult MOXSetState(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& itemPath,
                       const CZQString& version, uint32_t stateId, const CZQString& comment, bool recursive,
                       const CElectronicSignature* signature) {
    CMOXRequestSetState request;
    FillSetState(branch, itemPath, version, stateId, comment, recursive, signature, request);
    return MOXStatusOn(channel, request);
}

// Changes the state of several items in one exchange, with the same version, state, comment and
// signature for each. The result is the first refusal found, or success when no member was
// refused. No undo is sent for items the server had accepted before a refusal.
CMOXResult CMOXComms::SetStates(const CZQString& branch, const CZQStringList& itemPaths, const CZQString& version,
                                uint32_t stateId, const CZQString& comment, bool recursive,
                                const CElectronicSignature* signature) {
    CMOXRequestBundledRequests bundle;
    for (uint32_t i = 1; i <= itemPaths.GetCount(); ++i) {
        // Held by a unique_ptr while it is filled, so an exception on the way does not leak it.
        // release() then hands it to the bundle.
        auto request = std::make_unique<CMOXRequestSetState>();
        // The item list counts from 1, as do the bundle's responses further down.
        FillSetState(branch, *itemPaths.GetStringAt(i), version, stateId, comment, recursive, signature, *request);
        bundle.AddRequest(request.release());
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = ProcessBundledRequestWithResponse(&bundle, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    // A failure of the exchange as a whole ends here, before single answers are looked at. The
    // unique_ptr above frees any reply that came with it.
    if (status != CMOXCommsStatus::kOK) return ResultOf(status);
    // With three requests and two answers the outcome of one item is unknown, so this is reported
    // as an error even if both answers are good.
    if (!reply || reply->GetResponseCount() < bundle.GetRequestCount()) {
        m_lastError = "The server did not answer every state change.";
        return ResultOf(kCmdStatusGeneralError);
    }
    for (uint32_t i = 1; i <= reply->GetResponseCount(); ++i) {
        const CZQRequestResponse* member = reply->GetResponseAt(i);
        // Success takes both signs: no failure flag and the status kCmdStatusOK. A member with the
        // flag set is a refusal whatever its status says.
        if (!member || (!member->HasRequestFlags(CZQReqBuffer::kFlagFailure) &&
                        member->GetCommandStatus() == kCmdStatusOK))
            continue;
        // For three items with the second refused, the loop passes the first, takes the second
        // one's text and status and returns; the third answer is not examined.
        m_lastError = member->GetErrorTextRef();
        return ResultOf(MOXFailureStatus(member->GetCommandStatus()));
    }
    return CMOXResult();
}

// Asks for the whole workflow reply but keeps only the states; the workflows stay in the reply and
// are freed with it. On failure states is null.
CMOXResult MOXGetWorkflowStates(CMOXTransferChannel& channel, std::unique_ptr<CMOXStateList>& states) {
    states.reset();
    CMOXRequestGetWorkflow request;
    return MOXExchangeWholeOn<CMOXRequestGetWorkflowResp>(
        channel, request, [&](CMOXRequestGetWorkflowResp& reply) { states.reset(reply.TakeStates()); });
}

uint8_t CMOXComms::GetWorkflow(CMOXStateList*& states, CMOXWorkflowList*& workflows, CVRDateTime& when) {
    states = nullptr;
    workflows = nullptr;
    CMOXRequestGetWorkflow request;
    return RunOperation<CMOXRequestGetWorkflowResp>(request, [&](CMOXRequestGetWorkflowResp& reply) {
        UpdateCacheTimestamp(reply.m_timestamps.get());
        // States and workflows belong together, so a reply that lacks either is refused as a whole
        // and both outputs stay null.
        if (!reply.IsComplete() || !reply.m_states || !reply.m_workflows) {
            m_lastError = "The server sent no workflow states and templates.";
            return CMOXCommsStatus::kNoPayload;
        }
        TimestampAt(reply.m_timestamps.get(), kWorkflowTimestamp, when);
        // Both lists become the caller's. when was set just before, so the time and the lists come
        // from the same reply.
        states = reply.TakeStates();
        workflows = reply.TakeWorkflows();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::ChangeState(const CMOXState* state, bool isNew) {
    CMOXRequestChangeState request;
    request.m_isNew = isNew ? 1 : 0;
    request.SetState(state);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::ChangeWorkflow(const CMOXWorkflow* workflow, bool isNew) {
    CMOXRequestChangeWorkflow request;
    request.m_isNew = isNew ? 1 : 0;
    request.SetWorkflow(workflow);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// currentlyDeleted is how the state stands now, and the request carries the opposite. A state that
// is not deleted sends 1 and is deleted; one that is already deleted sends 0 and is brought back.
uint8_t CMOXComms::DeleteState(uint32_t stateID, bool currentlyDeleted) {
    CMOXRequestSetStateDeleted request;
    request.m_stateID = stateID;
    request.m_delete = currentlyDeleted ? 0 : 1;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Unlike DeleteState this has no way back: the request carries the id alone.
uint8_t CMOXComms::DeleteWorkflow(uint32_t workflowID) {
    CMOXRequestRemoveWorkflow request;
    request.m_workflowID = workflowID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::SetDefaultWorkflow(uint32_t workflowID) {
    CMOXRequestChangeDefaultWorkflow request;
    request.m_workflowID = workflowID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Has the server draw the workflow and gives the path of the received picture. The caller has the
// file from then on and removes it when done.
uint8_t CMOXComms::GenerateWorkflowDiagram(const CMOXWorkflow* workflow, CZQString& imagePath) {
    // Emptied first, so a path is present only after success.
    imagePath.Empty(0);
    CMOXRequestGraphWorkflow request;
    request.SetWorkflow(workflow);
    return RunOperation<CMOXRequestGraphWorkflowResp>(request, [&](CMOXRequestGraphWorkflowResp& reply) {
        // A copy, because the reply's own file name is cleared before the path is given to the
        // caller.
        const CZQString received = reply.GetLocalFilename();
        if (received.IsEmpty()) {
            m_lastError = "The server sent no workflow diagram.";
            return CMOXCommsStatus::kNoPayload;
        }
        if (reply.m_fileNameEnding.IsEmpty()) {
            // Nothing to append: the received file is the diagram as it is.
            reply.ClearLocalFilename();
            // Without an ending no new name is made, and the caller gets the name under which the
            // file was received.
            imagePath = received;
            return CMOXCommsStatus::kOK;
        }
        // The ending comes from the server and becomes part of a local path, so it is checked
        // before use. ".png" passes; "/../x" is refused at its first character.
        if (!IsPlainEnding(reply.m_fileNameEnding)) {
            m_lastError = "The server named the workflow diagram with an unusable file name ending.";
            return CMOXCommsStatus::kNoPayload;
        }
        // The new name is the received path plus the ending, so "/tmp/abc" and ".png" give
        // "/tmp/abc.png". No dot is added between them. Both names lie in one directory, as a hard
        // link needs the same file system. link() also fails when the target exists, where
        // rename() would replace that file.
        CZQString target(received);
        target.Append(reply.m_fileNameEnding);
        // A new name beside the received file, never one that exists.
        if (link(received.GetSafeStringPtr(), target.GetSafeStringPtr()) != 0) {
            // imagePath stays empty here and the file keeps its received name, still held by the
            // reply. The text gives the wanted path and the system's reason.
            m_lastError = "The workflow diagram could not be saved as ";
            m_lastError.Append(target);
            m_lastError.Append(": ");
            m_lastError.Append(CZQString::fromLocal8Bit(std::strerror(errno)));
            return static_cast<uint8_t>(kCmdStatusErrorCopyingFiles);
        }
        // Runs only after the link was made. The content stays under the new name; only the old
        // name goes away.
        unlink(received.GetSafeStringPtr());
        // The received name no longer exists, so the reply has to give it up before it is
        // destroyed.
        reply.ClearLocalFilename();
        imagePath = target;
        return CMOXCommsStatus::kOK;
    });
}

// ---------------------------------------------------------------- triggers

uint8_t CMOXComms::GetTriggerList(CMOXTriggerList*& triggers) {
    triggers = nullptr;
    CMOXRequestGetTriggerList request;
    return RunOperation<CMOXRequestGetTriggerListResp>(request, [&](CMOXRequestGetTriggerListResp& reply) {
        // A complete reply with an empty list is a success and gives the caller a list without
        // entries; only a missing or cut short list fails.
        if (!reply.IsComplete() || !reply.m_triggers) {
            m_lastError = "The server sent no trigger list.";
            return CMOXCommsStatus::kNoPayload;
        }
        triggers = reply.TakeTriggers();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetMyEmailNotificationsList(CMOXTriggerList*& triggers) {
    triggers = nullptr;
    CMOXRequestGetTriggerList request;
    // The one difference in the request from GetTriggerList: it asks for the user's own
    // notifications instead of the general triggers. Both come back as a trigger list that the
    // caller owns.
    request.m_personal = 1;
    return RunOperation<CMOXRequestGetTriggerListResp>(request, [&](CMOXRequestGetTriggerListResp& reply) {
        if (!reply.IsComplete() || !reply.m_triggers) {
            m_lastError = "The server sent no e-mail notification list.";
            return CMOXCommsStatus::kNoPayload;
        }
        triggers = reply.TakeTriggers();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::AddTrigger(const CMOXTrigger* trigger, bool personal) {
    CMOXRequestChangeTrigger request;
    request.m_personal = personal ? 1 : 0;
    // This mark separates adding from changing. ChangeTrigger sends the same kind of request
    // without setting it.
    request.m_isNew = 1;
    request.SetTrigger(trigger);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// personal must match the kind of list the trigger came from: true for the user's own
// notifications, false for the general triggers.
uint8_t CMOXComms::ChangeTrigger(const CMOXTrigger* trigger, bool personal) {
    CMOXRequestChangeTrigger request;
    request.m_personal = personal ? 1 : 0;
    request.SetTrigger(trigger);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Enable, disable and delete are one request; the flag set says which.
static void PrepareProcessTriggers(CMOXRequestProcessTriggers& request,
                                   const CAdvDynamicArray* triggerIds, bool personal,
                                   uint8_t CMOXRequestProcessTriggers::*action) {
    request.SetTriggerIDs(triggerIds);
    request.m_personal = personal ? 1 : 0;
    // action is a pointer to a member, so this sets whichever flag the caller chose. For
    // EnableTriggers m_enable becomes 1 and the other two flags are not touched. Pass a newly
    // built request, since a flag left from an earlier use would not be cleared.
    request.*action = 1;
}

uint8_t CMOXComms::EnableTriggers(const CAdvDynamicArray* triggerIds, bool personal) {
    CMOXRequestProcessTriggers request;
    // The flag is picked at compile time by naming the member, so a misspelled action does not
    // build.
    PrepareProcessTriggers(request, triggerIds, personal, &CMOXRequestProcessTriggers::m_enable);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DisableTriggers(const CAdvDynamicArray* triggerIds, bool personal) {
    CMOXRequestProcessTriggers request;
    PrepareProcessTriggers(request, triggerIds, personal, &CMOXRequestProcessTriggers::m_disable);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteTriggers(const CAdvDynamicArray* triggerIds, bool personal) {
    CMOXRequestProcessTriggers request;
    // Differs from enabling and disabling only in the member named here; ids and the personal mark
    // are filled in the same way.
    PrepareProcessTriggers(request, triggerIds, personal, &CMOXRequestProcessTriggers::m_delete);
    return RunOperation<CZQRequestResponse>(request, Done);
}
