#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "foundation/wire/ReqDetailReads.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetCustomFieldDefinitions, CMOXRequestGetCustomFieldDefinitions::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetCustomFieldDefinitionsResp, CMOXRequestGetCustomFieldDefinitions::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetWorkflow, CMOXRequestGetWorkflow::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetWorkflowResp, CMOXRequestGetWorkflow::kType);

namespace {
// Smallest state on the wire: id, two flags, two empty strings, two bytes.
constexpr uint32_t kMinStateBytes = 4 + 1 + 1 + 4 + 4 + 1 + 1;
// Smallest workflow template: record base, two empty strings, default state,
// flag, an empty grid (two arrays) and an empty state list.
constexpr uint32_t kMinWorkflowBytes = 4 + 1 + 1 + 4 + 4 + 4 + 1 + 8 + 8 + 4;

// Passes over n bytes; false when fewer remain.
bool Skip(CZQReqBuffer& buffer, uint64_t n) {
    if (n > buffer.GetRemaining()) return false;
    buffer.SetCursor(buffer.GetCursor() + static_cast<uint32_t>(n));
    return true;
}

// An array of the record form: u32 item size, u32 count, the items.
bool SkipArray(CZQReqBuffer& buffer) {
    unsigned int size = 0, count = 0;
    return buffer.GetRemaining() >= 8 && buffer.GetDetail(&size) && buffer.GetDetail(&count) &&
           Skip(buffer, static_cast<uint64_t>(size) * count);
}

// The template list: u32 count, each template (record base, name,
// description, u32 default state, u8 roll back, transitions grid, u32 count
// and the state ids), u32 default workflow id, u32 next workflow id.
bool SkipWorkflows(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count) || count > buffer.GetRemaining() / kMinWorkflowBytes)
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        CZQString name, description;
        unsigned int states = 0;
        if (buffer.GetRemaining() < kMinWorkflowBytes || !Skip(buffer, 4 + 1 + 1) || !buffer.GetDetail(name) ||
            !buffer.GetDetail(description) || !Skip(buffer, 4 + 1) || !SkipArray(buffer) || !SkipArray(buffer) ||
            buffer.GetRemaining() < 4 || !buffer.GetDetail(&states) || !Skip(buffer, static_cast<uint64_t>(states) * 4))
            return false;
    }
    return Skip(buffer, 8);
}
}  // namespace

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
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXCustomFieldList> list(new CMOXCustomFieldList());
        if (buffer.GetRemaining() < 4 || !list->ReadFromReqBuffer(buffer)) return 0;
        m_definitions = std::move(list);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRDateTimeList> list(new CVRDateTimeList());
        if (buffer.GetRemaining() < 4 || !list->ReadFromReqBuffer(buffer)) return 0;
        m_timestamps = std::move(list);
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetWorkflowResp::CMOXRequestGetWorkflowResp() : CZQRequestResponse(CMOXRequestGetWorkflow::kType) {}

CMOXRequestGetWorkflowResp::~CMOXRequestGetWorkflowResp() = default;

bool CMOXRequestGetWorkflowResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_states.reset();
    m_hasWorkflows = false;
    m_complete = true;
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
        buffer += state->IsMarkedForDeletion();
        buffer += state->GetName();
        buffer += state->GetDescription();
        buffer += static_cast<unsigned char>(state->GetRequiresElectronicSignature() ? 1 : 0);
        buffer += static_cast<unsigned char>(state->GetAutoReset());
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
        auto* state = new CMOXState(id, name);
        state->SetDescription(description);
        state->SetMarkedForDeletion(deleted);
        state->SetRequiresElectronicSignature(signature != 0);
        state->SetAutoReset(autoReset);
        states.AddState(state);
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
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!ReadStates(*states, buffer)) return 0;
        m_states = std::move(states);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        if (!SkipWorkflows(buffer)) return 0;
        m_hasWorkflows = true;
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        CVRDateTimeList timestamps;
        if (buffer.GetRemaining() < 4 || !timestamps.ReadFromReqBuffer(buffer)) return 0;
    }
    m_complete = true;
    return 0;
}
