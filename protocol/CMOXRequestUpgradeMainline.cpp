/*
 * Writes and reads the fields of the mainline upgrade requests and their replies. A reader finds
 * fields by position only, so it must follow its writer's order, and optional lists sit behind a
 * presence byte. The readers return 0 whatever happens; those with a complete flag lower it when a
 * field is missing or a list does not read, so IsComplete is the thing to check after a read. The
 * replies own their lists through unique_ptr, while the upgrade request holds raw pointers with
 * ownership flags and can therefore also carry lists lent by a caller.
 */
#include "protocol/CMOXRequestUpgradeMainline.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Returns whether the byte was there, which lets a caller tell a real 0 from a buffer that has run
// out. The output is assigned either way, so a member passed in loses its former value even on
// failure.
bool ReadU8(CZQReqBuffer& buffer, uint8_t& out) {
    unsigned char v = 0;
    const bool ok = buffer.GetDetail(&v);
    out = v;
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- 1693, 1703

CMOXRequestConflictingCustomFields::CMOXRequestConflictingCustomFields() : CZQRequest(kType) {}

// Lets a derived request reuse the same fields and byte form under its own type, as
// CMOXRequestConflictingStatesAndWorkflows does with 1703.
CMOXRequestConflictingCustomFields::CMOXRequestConflictingCustomFields(uint16_t type) : CZQRequest(type) {}

bool CMOXRequestConflictingCustomFields::ClearRequestDetails() {
    // Goes back to 1, not 0, to match a newly built request.
    m_locationGiven = 1;
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestConflictingCustomFields::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_locationGiven);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestConflictingCustomFields::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadU8(buffer, m_locationGiven);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestConflictingStatesAndWorkflows::CMOXRequestConflictingStatesAndWorkflows()
    : CMOXRequestConflictingCustomFields(kType) {}

CMOXRequestConflictingCustomFieldsResp::CMOXRequestConflictingCustomFieldsResp()
    : CZQRequestResponse(CMOXRequestConflictingCustomFields::kType) {}

// Defined here because unique_ptr needs the full CMOXCustomFieldList to delete it, and the header
// only declares that class.
CMOXRequestConflictingCustomFieldsResp::~CMOXRequestConflictingCustomFieldsResp() = default;

bool CMOXRequestConflictingCustomFieldsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_fields.reset();
    m_complete = true;
    return true;
}

int CMOXRequestConflictingCustomFieldsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The cast matters: 1 and 0 are ints, and += would otherwise choose its int overload, while
    // the reader takes a single byte.
    buffer += static_cast<unsigned char>(m_fields ? 1 : 0);
    if (m_fields) m_fields->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestConflictingCustomFieldsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_fields.reset();
    uint8_t present = 0;
    // A presence byte of 0 gives a complete reply with no list. A missing byte or a list that
    // breaks off gives an incomplete one, also with m_fields null.
    m_complete = ReadU8(buffer, present);
    if (m_complete && present) {
        std::unique_ptr<CMOXCustomFieldList> fields(new CMOXCustomFieldList());
        m_complete = fields->ReadFromReqBuffer(buffer);
        if (m_complete) m_fields = std::move(fields);
    }
    return 0;
}

CMOXRequestConflictingStatesAndWorkflowsResp::CMOXRequestConflictingStatesAndWorkflowsResp()
    : CZQRequestResponse(CMOXRequestConflictingStatesAndWorkflows::kType) {}

CMOXRequestConflictingStatesAndWorkflowsResp::~CMOXRequestConflictingStatesAndWorkflowsResp() = default;

bool CMOXRequestConflictingStatesAndWorkflowsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_states.reset();
    m_workflows.reset();
    m_complete = true;
    return true;
}

int CMOXRequestConflictingStatesAndWorkflowsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // Each list has its own presence byte, written even when the list is absent. With only
    // workflows set, the base part is followed by 0, then 1, then the workflow list.
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_workflows ? 1 : 0);
    if (m_workflows) m_workflows->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestConflictingStatesAndWorkflowsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_states.reset();
    m_workflows.reset();
    // Raised again only at the end, so each early return leaves the reply incomplete. The states
    // may already be stored when the workflows fail, so a filled m_states does not prove a full
    // reply.
    m_complete = false;
    uint8_t present = 0;
    if (!ReadU8(buffer, present)) return 0;
    if (present) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!states->ReadFromReqBuffer(buffer)) return 0;
        m_states = std::move(states);
    }
    if (!ReadU8(buffer, present)) return 0;
    if (present) {
        std::unique_ptr<CMOXWorkflowList> workflows(new CMOXWorkflowList());
        if (!workflows->ReadFromReqBuffer(buffer)) return 0;
        m_workflows = std::move(workflows);
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------- 1602

CMOXRequestUpgradeMainline::CMOXRequestUpgradeMainline() : CZQRequest(kType) {}

CMOXRequestUpgradeMainline::~CMOXRequestUpgradeMainline() { ForgetLists(); }

// Deletes the lists whose flag is set and merely lets go of the others, which their owner must
// still free. Clearing pointers and flags afterwards makes a repeated call harmless, as happens
// when the destructor runs after ClearRequestDetails.
void CMOXRequestUpgradeMainline::ForgetLists() {
    if (m_ownCustomFields) delete m_customFields;
    if (m_ownStates) delete m_states;
    if (m_ownWorkflows) delete m_workflows;
    m_customFields = nullptr;
    m_states = nullptr;
    m_workflows = nullptr;
    m_ownCustomFields = 0;
    m_ownStates = 0;
    m_ownWorkflows = 0;
}

// Call this after the lists are assigned: a later clear or read sets the flags back to 0. With a
// nonzero value the lists must have been created with new, since ForgetLists uses delete on them.
void CMOXRequestUpgradeMainline::SetNeedToDeleteFlags(uint8_t owned) {
    m_ownCustomFields = owned;
    m_ownStates = owned;
    m_ownWorkflows = owned;
}

bool CMOXRequestUpgradeMainline::ClearRequestDetails() {
    m_destination.Empty(0);
    m_mainline.Empty(0);
    m_upgradeFlag = 0;
    ForgetLists();
    m_complete = true;
    return true;
}

int CMOXRequestUpgradeMainline::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_destination;
    buffer += m_mainline;
    buffer += static_cast<unsigned char>(m_upgradeFlag);
    buffer += static_cast<unsigned char>(m_customFields ? 1 : 0);
    if (m_customFields) m_customFields->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_workflows ? 1 : 0);
    if (m_workflows) m_workflows->WriteToReqBuffer(buffer);
    // Comes after the lists, so a reader reaches it only by reading each present list to its end.
    buffer += static_cast<unsigned int>(m_ignoreErrors);
    return 0;
}

int CMOXRequestUpgradeMainline::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Must run before new lists are stored; otherwise the assignments below would overwrite owned
    // pointers and leak their lists.
    ForgetLists();
    // Stays false on each early return, but lists read before the break remain set and owned. If
    // the workflows fail, for example, the custom fields and states are still there until the next
    // clear, read or destruction.
    m_complete = false;
    if (!buffer.GetDetail(m_destination) || !buffer.GetDetail(m_mainline) || !ReadU8(buffer, m_upgradeFlag))
        return 0;
    uint8_t present = 0;
    if (!ReadU8(buffer, present)) return 0;
    if (present) {
        std::unique_ptr<CMOXCustomFieldList> fields(new CMOXCustomFieldList());
        if (!fields->ReadFromReqBuffer(buffer)) return 0;
        // Until here the unique_ptr frees the list if its read fails. After release only the flag
        // makes ForgetLists delete it, so the two lines belong together.
        m_customFields = fields.release();
        m_ownCustomFields = 1;
    }
    if (!ReadU8(buffer, present)) return 0;
    if (present) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!states->ReadFromReqBuffer(buffer)) return 0;
        m_states = states.release();
        m_ownStates = 1;
    }
    if (!ReadU8(buffer, present)) return 0;
    if (present) {
        std::unique_ptr<CMOXWorkflowList> workflows(new CMOXWorkflowList());
        if (!workflows->ReadFromReqBuffer(buffer)) return 0;
        m_workflows = workflows.release();
        m_ownWorkflows = 1;
    }
    // Read into a local so that m_ignoreErrors keeps its former value when the field is missing.
    unsigned int ignore = 0;
    if (!buffer.GetDetail(&ignore)) return 0;
    m_ignoreErrors = ignore;
    m_complete = true;
    return 0;
}

CMOXRequestUpgradeMainlineResp::CMOXRequestUpgradeMainlineResp()
    : CZQRequestResponse(CMOXRequestUpgradeMainline::kType) {}

bool CMOXRequestUpgradeMainlineResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_destinationCheck = 0;
    return true;
}

int CMOXRequestUpgradeMainlineResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_destinationCheck);
    return 0;
}

int CMOXRequestUpgradeMainlineResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int check = 0;
    buffer.GetDetail(&check);
    m_destinationCheck = check;
    return 0;
}

// ---------------------------------------------------------------- 1745

CMOXRequestConvertServerDBStatus::CMOXRequestConvertServerDBStatus() : CZQRequestNoFields(kType) {}

CMOXRequestConvertServerDBStatusResp::CMOXRequestConvertServerDBStatusResp()
    : CZQRequestResponse(CMOXRequestConvertServerDBStatus::kType) {}

bool CMOXRequestConvertServerDBStatusResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_progress.Empty(0);
    m_state = 0;
    m_complete = true;
    return true;
}

int CMOXRequestConvertServerDBStatusResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_progress;
    buffer += static_cast<int>(m_state);
    return 0;
}

int CMOXRequestConvertServerDBStatusResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    int state = 0;
    m_complete = buffer.GetDetail(m_progress);
    // Skipped when the text could not be read. The state then stays 0, which is neither
    // kStateFinished nor kStateStopped.
    m_complete = m_complete && buffer.GetDetail(&state);
    m_state = state;
    return 0;
}
