/*
 * Serialises the replies that carry custom field definitions and workflow data. Both consist of
 * optional lists, each behind a presence byte, and both are parsed section by section into local
 * owners that move into the members only after a full read. The first failure ends parsing with
 * m_complete still false, while lists accepted earlier stay available. The return value is 0
 * either way, so IsComplete has to be consulted.
 */
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestGetCustomFieldDefinitionsResp::CMOXRequestGetCustomFieldDefinitionsResp()
    : CZQRequestResponse(CMOXRequestGetCustomFieldDefinitions::kType) {}

CMOXRequestGetCustomFieldDefinitionsResp::~CMOXRequestGetCustomFieldDefinitionsResp() = default;

bool CMOXRequestGetCustomFieldDefinitionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_definitions.reset();
    m_timestamps.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetCustomFieldDefinitionsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The flag is written for a null list too; a reply with neither list is two 0 bytes and parses
    // as complete.
    buffer += static_cast<unsigned char>(m_definitions ? 1 : 0);
    if (m_definitions) m_definitions->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetCustomFieldDefinitionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Old lists go before any early return, so a short reply cannot leave data from a previous one
    // behind.
    m_definitions.reset();
    m_timestamps.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXCustomFieldList> list(new CMOXCustomFieldList());
        // Fewer than four bytes after the flag means a cut list. Returning here deletes the local
        // list, and m_definitions stays null.
        if (buffer.GetRemaining() < 4 || !list->ReadFromReqBuffer(buffer)) return 0;
        m_definitions = std::move(list);
    }
    // The second flag is required even if no timestamps follow. A reply ending here keeps its
    // definitions but is reported as incomplete.
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRDateTimeList> list(new CVRDateTimeList());
        if (buffer.GetRemaining() < 4 || !list->ReadFromReqBuffer(buffer)) return 0;
        m_timestamps = std::move(list);
    }
    // Reached only when both flags were present and each announced list was read in full.
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetWorkflowResp::CMOXRequestGetWorkflowResp() : CZQRequestResponse(CMOXRequestGetWorkflow::kType) {}

CMOXRequestGetWorkflowResp::~CMOXRequestGetWorkflowResp() = default;

bool CMOXRequestGetWorkflowResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_states.reset();
    m_workflows.reset();
    m_timestamps.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetWorkflowResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // States, workflows and timestamps must keep this order, as nothing in the bytes names the
    // section.
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_workflows ? 1 : 0);
    if (m_workflows) m_workflows->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetWorkflowResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_states.reset();
    m_workflows.reset();
    m_timestamps.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        // Here the list's own result alone decides; there is no separate four-byte check as there
        // is for the timestamps.
        if (!states->ReadFromReqBuffer(buffer)) return 0;
        m_states = std::move(states);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXWorkflowList> workflows(new CMOXWorkflowList());
        // On failure the states already moved into m_states remain, while workflows and timestamps
        // stay null.
        if (!workflows->ReadFromReqBuffer(buffer)) return 0;
        m_workflows = std::move(workflows);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRDateTimeList> timestamps(new CVRDateTimeList());
        if (buffer.GetRemaining() < 4 || !timestamps->ReadFromReqBuffer(buffer)) return 0;
        m_timestamps = std::move(timestamps);
    }
    // Three 0 flags also arrive here, giving a complete reply with three null lists.
    m_complete = true;
    return 0;
}
