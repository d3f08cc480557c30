#include "protocol/CMOXRequestWorkflow.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"

namespace {

// A record behind a presence byte, read into a new object that the caller
// keeps only when it read completely.
template <class T>
std::unique_ptr<T> ReadOptionalRecord(CZQReqBuffer& buffer) {
    if (!ZQReadU8(buffer)) return nullptr;
    std::unique_ptr<T> record(new T());
    if (!record->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return record;
}

template <class T>
void WriteOptionalRecord(CZQReqBuffer& buffer, const T* record) {
    buffer += static_cast<unsigned char>(record ? 1 : 0);
    if (record) record->WriteMembersToReqBuffer(buffer);
}

}  // namespace

// ---------------------------------------------------------------- 1696

CMOXRequestChangeState::CMOXRequestChangeState() : CZQRequest(kType) {}

CMOXRequestChangeState::~CMOXRequestChangeState() = default;

bool CMOXRequestChangeState::ClearRequestDetails() {
    m_isNew = 0;
    SetState(nullptr);
    return true;
}

void CMOXRequestChangeState::SetState(const CMOXState* state) {
    m_owned.reset();
    m_state = state;
}

int CMOXRequestChangeState::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_isNew);
    WriteOptionalRecord(buffer, m_state);
    return 0;
}

int CMOXRequestChangeState::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetState(nullptr);
    m_isNew = ZQReadU8(buffer);
    m_owned = ReadOptionalRecord<CMOXState>(buffer);
    m_state = m_owned.get();
    return 0;
}

// ---------------------------------------------------------------- 1697

CMOXRequestChangeWorkflow::CMOXRequestChangeWorkflow() : CZQRequest(kType) {}

CMOXRequestChangeWorkflow::~CMOXRequestChangeWorkflow() = default;

bool CMOXRequestChangeWorkflow::ClearRequestDetails() {
    m_isNew = 0;
    SetWorkflow(nullptr);
    return true;
}

void CMOXRequestChangeWorkflow::SetWorkflow(const CMOXWorkflow* workflow) {
    m_owned.reset();
    m_workflow = workflow;
}

int CMOXRequestChangeWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_isNew);
    WriteOptionalRecord(buffer, m_workflow);
    return 0;
}

int CMOXRequestChangeWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetWorkflow(nullptr);
    m_isNew = ZQReadU8(buffer);
    m_owned = ReadOptionalRecord<CMOXWorkflow>(buffer);
    m_workflow = m_owned.get();
    return 0;
}

// ---------------------------------------------------------------- 1698, 1699, 1700

bool CMOXRequestChangeDefaultWorkflow::ClearRequestDetails() {
    m_workflowID = 1;
    return true;
}

int CMOXRequestChangeDefaultWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_workflowID);
    return 0;
}

int CMOXRequestChangeDefaultWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_workflowID = ZQReadU32(buffer, 1);
    return 0;
}

bool CMOXRequestSetStateDeleted::ClearRequestDetails() {
    m_stateID = 0xFFFFFFFFu;
    m_delete = 0;
    return true;
}

int CMOXRequestSetStateDeleted::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += static_cast<unsigned char>(m_delete);
    return 0;
}

int CMOXRequestSetStateDeleted::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_stateID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_delete = ZQReadU8(buffer);
    return 0;
}

bool CMOXRequestRemoveWorkflow::ClearRequestDetails() {
    m_workflowID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestRemoveWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_workflowID);
    return 0;
}

int CMOXRequestRemoveWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_workflowID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------- 1694

CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow()
    : CZQRequest(kType) {}

CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::~CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow() {
    ForgetLists();
}

void CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::ForgetLists() {
    if (m_owned) {
        delete m_customFields;
        delete m_states;
        delete m_workflows;
    }
    m_customFields = nullptr;
    m_states = nullptr;
    m_workflows = nullptr;
    m_owned = false;
}

bool CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::ClearRequestDetails() {
    m_mainline.Empty(0);
    ForgetLists();
    m_complete = true;
    return true;
}

int CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned char>(m_customFields ? 1 : 0);
    if (m_customFields) m_customFields->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_workflows ? 1 : 0);
    if (m_workflows) m_workflows->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ForgetLists();
    m_owned = true;
    m_complete = false;
    if (!buffer.GetDetail(m_mainline) || buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXCustomFieldList> fields(new CMOXCustomFieldList());
        if (!fields->ReadFromReqBuffer(buffer)) return 0;
        m_customFields = fields.release();
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!states->ReadFromReqBuffer(buffer)) return 0;
        m_states = states.release();
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXWorkflowList> workflows(new CMOXWorkflowList());
        if (!workflows->ReadFromReqBuffer(buffer)) return 0;
        m_workflows = workflows.release();
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------- 1704, 1705

bool CMOXRequestAddDeleteConflictingState::ClearRequestDetails() {
    m_firstOption = 1;
    m_mainline.Empty(0);
    m_recordID = 0;
    m_secondOption = 1;
    return true;
}

int CMOXRequestAddDeleteConflictingState::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_firstOption);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += static_cast<unsigned char>(m_secondOption);
    return 0;
}

int CMOXRequestAddDeleteConflictingState::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_firstOption = ZQReadU8(buffer);
    buffer.GetDetail(m_mainline);
    m_recordID = ZQReadU32(buffer, 0);
    m_secondOption = ZQReadU8(buffer);
    return 0;
}

CMOXRequestAddDeleteConflictingWorkflowResp::CMOXRequestAddDeleteConflictingWorkflowResp()
    : CZQRequestResponse(CMOXRequestAddDeleteConflictingWorkflow::kType) {}

CMOXRequestAddDeleteConflictingWorkflowResp::~CMOXRequestAddDeleteConflictingWorkflowResp() = default;

bool CMOXRequestAddDeleteConflictingWorkflowResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_states.reset();
    return true;
}

int CMOXRequestAddDeleteConflictingWorkflowResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddDeleteConflictingWorkflowResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_states.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (states->ReadFromReqBuffer(buffer)) m_states = std::move(states);
    }
    return 0;
}

// ---------------------------------------------------------------- 1727

CMOXRequestGraphWorkflow::CMOXRequestGraphWorkflow() : CZQRequest(kType) {}

CMOXRequestGraphWorkflow::~CMOXRequestGraphWorkflow() = default;

bool CMOXRequestGraphWorkflow::ClearRequestDetails() {
    SetWorkflow(nullptr);
    return true;
}

void CMOXRequestGraphWorkflow::SetWorkflow(const CMOXWorkflow* workflow) {
    m_owned.reset();
    m_workflow = workflow;
}

int CMOXRequestGraphWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteOptionalRecord(buffer, m_workflow);
    return 0;
}

int CMOXRequestGraphWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetWorkflow(nullptr);
    m_owned = ReadOptionalRecord<CMOXWorkflow>(buffer);
    m_workflow = m_owned.get();
    return 0;
}

CMOXRequestGraphWorkflowResp::CMOXRequestGraphWorkflowResp()
    : CZQRequestFileTransferResponse(CMOXRequestGraphWorkflow::kType) {}

bool CMOXRequestGraphWorkflowResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_fileNameEnding.Empty(0);
    return true;
}

int CMOXRequestGraphWorkflowResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_fileNameEnding;
    return 0;
}

int CMOXRequestGraphWorkflowResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_fileNameEnding);
    return 0;
}
