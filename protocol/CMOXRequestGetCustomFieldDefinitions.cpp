#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"

#include "protocol/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/ReqDetailReads.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetCustomFieldDefinitions, CMOXRequestGetCustomFieldDefinitions::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetCustomFieldDefinitionsResp, CMOXRequestGetCustomFieldDefinitions::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetWorkflow, CMOXRequestGetWorkflow::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetWorkflowResp, CMOXRequestGetWorkflow::kType);

namespace {
// Smallest state on the wire: id, two flags, two empty strings, two bytes.
constexpr uint32_t kMinStateBytes = 4 + 1 + 1 + 4 + 4 + 1 + 1;
}  // namespace

CMOXRequestGetCustomFieldDefinitionsResp::CMOXRequestGetCustomFieldDefinitionsResp()
    : CZQRequestResponse(CMOXRequestGetCustomFieldDefinitions::kType) {}

CMOXRequestGetCustomFieldDefinitionsResp::~CMOXRequestGetCustomFieldDefinitionsResp() = default;

bool CMOXRequestGetCustomFieldDefinitionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_definitions.reset();
    m_timestamps.reset();
    return true;
}

int CMOXRequestGetCustomFieldDefinitionsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_definitions ? 1 : 0);
    if (m_definitions) m_definitions->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetCustomFieldDefinitionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_definitions.reset();
    m_timestamps.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXCustomFieldList> list(new CMOXCustomFieldList());
        if (buffer.GetRemaining() < 4 || !list->ReadFromReqBuffer(buffer)) return 0;
        m_definitions = std::move(list);
    }
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRDateTimeList> list(new CVRDateTimeList());
        if (buffer.GetRemaining() >= 4 && list->ReadFromReqBuffer(buffer)) m_timestamps = std::move(list);
    }
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetWorkflowResp::CMOXRequestGetWorkflowResp() : CZQRequestResponse(CMOXRequestGetWorkflow::kType) {}

CMOXRequestGetWorkflowResp::~CMOXRequestGetWorkflowResp() = default;

bool CMOXRequestGetWorkflowResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_states.reset();
    m_hasWorkflows = false;
    return true;
}

void CMOXRequestGetWorkflowResp::WriteStates(const CMOXStateList& states, CZQReqBuffer& buffer) {
    uint32_t count = 0;
    for (uint32_t i = 1; i <= states.GetCount(); ++i)
        if (states.FetchStateAt(i)) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= states.GetCount(); ++i) {
        const CMOXState* state = states.FetchStateAt(i);
        if (!state) continue;
        buffer += static_cast<unsigned int>(state->GetStateID());
        buffer += false;  // modified
        buffer += false;  // marked for deletion
        buffer += state->GetName();
        buffer += CZQString();  // description
        buffer += static_cast<unsigned char>(0);  // signature required
        buffer += static_cast<unsigned char>(0);  // auto reset
    }
}

bool CMOXRequestGetWorkflowResp::ReadStates(CMOXStateList& states, CZQReqBuffer& buffer) {
    states.EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || count > buffer.GetRemaining() / kMinStateBytes) return false;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int id = 0;
        bool modified = false, deleted = false;
        CZQString name, description;
        unsigned char signature = 0, autoReset = 0;
        if (buffer.GetRemaining() < kMinStateBytes || !buffer.GetDetail(&id) || !buffer.GetDetail(&modified) ||
            !buffer.GetDetail(&deleted) || !buffer.GetDetail(name) || !buffer.GetDetail(description) ||
            !buffer.GetDetail(&signature) || !buffer.GetDetail(&autoReset)) {
            states.EmptyListAndDeleteContents();
            return false;
        }
        states.AddState(new CMOXState(id, name));
    }
    return true;
}

int CMOXRequestGetWorkflowResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) WriteStates(*m_states, buffer);
    // An empty template list: count, default workflow id, next workflow id.
    buffer += static_cast<unsigned char>(1);
    buffer += static_cast<unsigned int>(0);
    buffer += static_cast<unsigned int>(1);
    buffer += static_cast<unsigned int>(1);
    buffer += static_cast<unsigned char>(0);  // no timestamps
    return 0;
}

int CMOXRequestGetWorkflowResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_states.reset();
    m_hasWorkflows = false;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!ReadStates(*states, buffer)) return 0;
        m_states = std::move(states);
    }
    m_hasWorkflows = ZQReadU8(buffer) != 0;
    return 0;
}
